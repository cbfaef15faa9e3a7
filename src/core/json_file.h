#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>

// The program's JSON files (config.json, state.json): read with a size bound (read_regular_file),
// and saved so that a file that existed but could not be read is never written over.

// A larger file counts as unreadable: it is kept, not loaded.
inline constexpr std::uintmax_t JSON_FILE_MAX_BYTES = 1 << 20;

enum class JsonForm { pretty, line }; // dump_pretty (config.json), dump_line (state.json)

struct JsonFileRead {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object(); // empty unless readable
    // Empty when the file is missing, empty (0 bytes) or held a JSON object; otherwise why it
    // could not be used ("larger than 1048576 bytes", "a FIFO, not a regular file", "not valid
    // JSON, or more than one value", ...).
    std::string unreadable;
};

// The object a file holds. Never throws.
JsonFileRead read_json_file(const std::filesystem::path& file);

// Writes doc to the file in the given form, replacing it atomically and flushed to the disk (a
// power cut leaves the old content or the new); the new file is readable by its owner only (0600)
// whatever the old file's mode. A file that is a link is written through
// it: the file at the end of its links is replaced, and the link stays. When the file on disk
// exists but cannot be read (read_json_file), it is first renamed to "<name>.bad" ("<name>.bad.1",
// ".bad.2", ... when that exists) beside it and an entry with the tag `log_tag` says so; if it
// cannot be moved aside, or something other than a regular file stands there, nothing is
// written. A file that cannot be saved gets one entry with the tag, not one per save (again when
// the reason changes, or after a save that worked); when it gets one, `news` (if given) is set to
// the reason as well, for the user to be told once. Reports whether the new content was written.
// Never throws.
bool save_json_file(const std::filesystem::path& file, const nlohmann::ordered_json& doc, JsonForm form,
                    const char* log_tag, std::string* news = nullptr) noexcept;

// Sets the top-level members of `members` in the object the file holds now, keeping every other
// member (also members the program does not know, and members added to the file since it was
// loaded), and saves the result as save_json_file does; an unreadable file is moved aside and the
// new one holds only `members`. For rewrites of config.json (first-run setup).
bool update_json_file(const std::filesystem::path& file, const nlohmann::ordered_json& members, JsonForm form,
                      const char* log_tag) noexcept;
