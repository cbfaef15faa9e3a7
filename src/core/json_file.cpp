#include "core/json_file.h"

#include "core/atomic_file.h"
#include "core/error_log.h"
#include "core/json_text.h"
#include "core/utf8_text.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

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

std::string dump(const Json& doc, JsonForm form)
{
    return form == JsonForm::pretty ? dump_pretty(doc) : dump_line(doc);
}

// Makes sure that writing the file loses nothing: true when it is missing, a regular file that
// could be read, or one that has been moved aside.
bool clear_to_write(const fs::path& file, const JsonFileRead& now, const char* log_tag)
{
    std::error_code ec;
    auto status = fs::symlink_status(file, ec);
    if (ec && ec != std::errc::no_such_file_or_directory)
        return false;
    if (!fs::exists(status))
        return true;
    if (!fs::is_regular_file(status))
        return false;
    if (now.unreadable.empty())
        return true;
    fs::path aside = aside_name(file);
    if (aside.empty())
        return false;
    fs::rename(file, aside, ec);
    const std::string name = file.filename().string();
    if (ec) {
        log_err(log_tag,
                name + " could not be read (" + now.unreadable + ") and could not be moved aside to "
                    + aside.filename().string() + " (" + ec.message() + "): it was not saved over");
        return false;
    }
    log_err(log_tag,
            name + " could not be read (" + now.unreadable + "): moved aside to " + aside.filename().string()
                + ", and a new " + name + " written");
    return true;
}

} // namespace

JsonFileRead read_json_file(const fs::path& file)
{
    JsonFileRead result;
    try {
        std::error_code ec;
        auto status = fs::status(file, ec);
        if (ec || !fs::exists(status)) {
            if (ec && ec != std::errc::no_such_file_or_directory)
                result.unreadable = "cannot be examined: " + ec.message();
            return result;
        }
        auto size = fs::file_size(file, ec);
        if (ec) {
            result.unreadable = "cannot be read: " + ec.message();
            return result;
        }
        if (size > JSON_FILE_MAX_BYTES) {
            result.unreadable = "larger than " + std::to_string(JSON_FILE_MAX_BYTES) + " bytes";
            return result;
        }
        auto bytes = read_file_bytes(file, JSON_FILE_MAX_BYTES);
        if (!bytes) {
            result.unreadable = "cannot be read, or larger than " + std::to_string(JSON_FILE_MAX_BYTES) + " bytes";
            return result;
        }
        if (bytes->empty())
            return result; // nothing in it to lose
        if (!is_valid_utf8(*bytes))
            result.unreadable = "not UTF-8";
        else if (!json_nesting_within_limit(*bytes))
            result.unreadable = "nested deeper than " + std::to_string(JSON_MAX_DEPTH) + " levels";
        else {
            Json doc = Json::parse(bytes->begin(), bytes->end(), nullptr, false);
            if (doc.is_discarded())
                result.unreadable = "not valid JSON";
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

bool save_json_file(const fs::path& file, const Json& doc, JsonForm form, const char* log_tag) noexcept
{
    try {
        std::string bytes = dump(doc, form);
        return clear_to_write(file, read_json_file(file), log_tag) && write_file_atomic(file, bytes);
    } catch (...) {
        return false;
    }
}

bool update_json_file(const fs::path& file, const Json& members, JsonForm form, const char* log_tag) noexcept
{
    try {
        JsonFileRead now = read_json_file(file);
        if (!clear_to_write(file, now, log_tag))
            return false;
        Json doc = std::move(now.doc);
        if (members.is_object())
            for (const auto& member : members.items())
                doc[member.key()] = member.value();
        return write_file_atomic(file, dump(doc, form));
    } catch (...) {
        return false;
    }
}
