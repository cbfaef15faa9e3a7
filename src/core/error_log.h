#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// The error log, "pinchlet.log" in the per-user directory, with one older generation ".1".
// Entries are written whole from any thread: "[date time] tag", the description, an empty line.
inline constexpr std::uintmax_t LOG_MAX_BYTES = 524288;

// Names the log file; until then log_err writes nothing. The log and its older generation are
// readable by their owner only: a wider mode found here or at a write is narrowed.
void set_log_file(const std::filesystem::path& file);
std::filesystem::path log_file();

// Appends one entry describing the failure being handled. Never fails, never throws. Control
// characters, bidirectional controls and ill-formed UTF-8 in `where` and `description` are
// written as escapes (escape_for_log); line breaks stay in the description, not in the tag.
void log_err(const std::string& where, const std::string& description) noexcept;

// One entry as log_err writes it, stamped now.
std::string log_entry(const std::string& where, const std::string& description);
