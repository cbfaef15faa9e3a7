#include "core/json_file.h"

#include "core/atomic_file.h"
#include "core/error_log.h"
#include "core/json_text.h"
#include "core/regular_file.h"
#include "core/utf8_text.h"

#include <functional>
#include <map>
#include <mutex>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr int MAX_LINK_HOPS = 40;

// "<name>.bad", or the first free "<name>.bad.N"; empty when none is free.
fs::path aside_name(const fs::path& file)
{
    std::error_code ec;
    fs::path aside = file;
    aside += ".bad";
    for (int n = 1; n <= 1000; ++n) {
        if (fs::symlink_status(aside, ec).type() == fs::file_type::not_found)
            return aside; // nothing there, not even a dangling link
        aside = file;
        aside += ".bad." + std::to_string(n);
    }
    return {};
}

// The file that a save writes: the file itself, or the end of its chain of links, so that a link
// (as dotfile managers make them) stays a link and the file it leads to gets the new content.
// Empty when the chain does not end.
fs::path link_target(const fs::path& file)
{
    fs::path at = file;
    for (int hop = 0; hop <= MAX_LINK_HOPS; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(at, ec)))
            return at;
        const fs::path to = fs::read_symlink(at, ec);
        if (ec)
            return {};
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
    return {};
}

// Makes sure that writing the file loses nothing: it is missing, a regular file that could be
// read, or one that has now been moved aside. Otherwise says why it cannot be written.
std::string clear_to_write(const fs::path& file, const JsonFileRead& now, const char* log_tag)
{
    std::error_code ec;
    auto status = fs::symlink_status(file, ec);
    if (ec && ec != std::errc::no_such_file_or_directory)
        return "it cannot be examined (" + ec.message() + ")";
    if (!fs::exists(status))
        return {};
    if (!fs::is_regular_file(status))
        return "it is " + file_kind(status.type()) + ", not a file";
    if (now.unreadable.empty())
        return {};
    fs::path aside = aside_name(file);
    if (aside.empty())
        return "it could not be read (" + now.unreadable + ") and there is no free name to move it aside to";
    fs::rename(file, aside, ec);
    if (ec)
        return "it could not be read (" + now.unreadable + ") and could not be moved aside to "
            + aside.filename().string() + " (" + ec.message() + "), so it was not saved over";
    const std::string name = file.filename().string();
    log_err(log_tag,
            name + " could not be read (" + now.unreadable + "): moved aside to " + aside.filename().string()
                + ", and a new " + name + " written");
    return {};
}

// A file that cannot be saved is logged once, not at every save: again only when the reason
// changes, or when it breaks again after a save that worked. Reports whether it logged.
bool note_outcome(const fs::path& file, const fs::path& target, const std::string& problem, const char* log_tag)
{
    static std::mutex mutex;
    static std::map<fs::path, std::string> unsaved;
    std::lock_guard lock(mutex);
    if (problem.empty()) {
        unsaved.erase(file);
        return false;
    }
    auto [it, added] = unsaved.try_emplace(file, problem);
    if (!added && it->second == problem)
        return false;
    it->second = problem;
    std::string name = file.filename().string();
    if (!target.empty() && target != file)
        name += " (a link to " + target.string() + ")";
    log_err(log_tag, name + " could not be saved: " + problem);
    return true;
}

// Writes the text that `content` makes of the object the file holds now, through its links, and
// logs a failure once (then also hands it to `news`). Reports whether it was written.
bool save(const fs::path& file, const std::function<std::string(Json&&)>& content, const char* log_tag,
          std::string* news)
{
    const fs::path target = link_target(file);
    std::string problem;
    if (target.empty()) {
        problem = "its links lead round in a circle";
    } else {
        JsonFileRead now = read_json_file(target);
        problem = clear_to_write(target, now, log_tag);
        if (problem.empty())
            write_file_atomic(target, content(std::move(now.doc)), &problem, Flush::to_disk);
    }
    if (note_outcome(file, target, problem, log_tag) && news)
        *news = problem;
    return problem.empty();
}

std::string dump(const Json& doc, JsonForm form)
{
    return form == JsonForm::pretty ? dump_pretty(doc) : dump_line(doc);
}

} // namespace

JsonFileRead read_json_file(const fs::path& file)
{
    JsonFileRead result;
    try {
        const FileRead read = read_regular_file(file, JSON_FILE_MAX_BYTES);
        if (read.outcome == FileRead::Outcome::missing)
            return result;
        if (!read.ok()) {
            result.unreadable = read.why();
            return result;
        }
        const std::string& bytes = read.bytes;
        if (bytes.empty())
            return result; // nothing in it to lose
        if (!is_valid_utf8(bytes))
            result.unreadable = "not UTF-8";
        else if (!json_nesting_within_limit(bytes))
            result.unreadable = "nested deeper than " + std::to_string(JSON_MAX_DEPTH) + " levels";
        else {
            Json doc = parse_json(bytes);
            if (doc.is_discarded())
                result.unreadable = "not valid JSON, or more than one value";
            else if (!doc.is_object())
                result.unreadable = std::string("a JSON ") + doc.type_name() + ", not an object";
            else
                result.doc = std::move(doc);
        }
    } catch (...) {
        result.doc = Json::object();
        result.unreadable = "cannot be read";
    }
    return result;
}

bool save_json_file(const fs::path& file, const Json& doc, JsonForm form, const char* log_tag,
                    std::string* news) noexcept
{
    try {
        return save(
            file, [&](Json&&) { return dump(doc, form); }, log_tag, news);
    } catch (...) {
        return false;
    }
}

bool update_json_file(const fs::path& file, const Json& members, JsonForm form, const char* log_tag) noexcept
{
    try {
        return save(
            file,
            [&](Json&& doc) {
                if (members.is_object())
                    for (const auto& member : members.items())
                        doc[member.key()] = member.value();
                return dump(doc, form);
            },
            log_tag, nullptr);
    } catch (...) {
        return false;
    }
}
