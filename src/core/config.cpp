#include "core/config.h"

#include "core/error_log.h"
#include "core/json_file.h"
#include "core/lines.h"

#include <utility>

namespace {

using Json = nlohmann::ordered_json;

std::string text_member(const Json& doc, const char* key, const std::string& fallback)
{
    auto it = doc.find(key);
    return it != doc.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Paths in the file are UTF-8 on every system.
std::filesystem::path path_from_utf8(const std::string& text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::vector<std::filesystem::path> reflogs(const Json& doc)
{
    std::vector<std::filesystem::path> logs;
    auto it = doc.find("watch_repos");
    if (it == doc.end() || !it->is_array())
        return logs;
    for (const Json& entry : *it) {
        if (entry.is_string())
            logs.push_back(path_from_utf8(entry.get<std::string>()) / ".git" / "logs" / "HEAD");
    }
    return logs;
}

bool ascii_alnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool hex_digit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// "host" or "[v6]", then an optional ":port" (1 to 65535).
bool usable_authority(std::string_view authority)
{
    std::string_view host = authority;
    std::string_view port;
    if (authority.starts_with('[')) {
        auto close = authority.find(']');
        if (close == std::string_view::npos || close == 1)
            return false;
        for (char c : authority.substr(1, close - 1))
            if (!hex_digit(c) && c != ':' && c != '.')
                return false;
        host = authority.substr(0, close + 1);
        std::string_view rest = authority.substr(close + 1);
        if (!rest.empty() && !rest.starts_with(':'))
            return false;
        port = rest.empty() ? rest : rest.substr(1);
        if (rest.size() == 1)
            return false;
    } else {
        auto colon = authority.find(':');
        if (colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
            if (port.empty())
                return false;
        }
        if (host.empty())
            return false;
        for (char c : host)
            if (!ascii_alnum(c) && c != '-' && c != '.' && c != '_' && c != '~')
                return false;
    }
    if (!port.empty()) {
        if (port.size() > 5)
            return false;
        long value = 0;
        for (char c : port) {
            if (c < '0' || c > '9')
                return false;
            value = value * 10 + (c - '0');
        }
        if (value < 1 || value > 65535)
            return false;
    }
    return true;
}

// Path characters of RFC 3986 ("%" only before two hex digits), without "@", so that no reading
// of the address can take a user part or another host from it.
bool usable_path(std::string_view path)
{
    for (std::size_t i = 0; i < path.size(); ++i) {
        char c = path[i];
        if (c == '%') {
            if (i + 2 >= path.size() || !hex_digit(path[i + 1]) || !hex_digit(path[i + 2]))
                return false;
            i += 2;
            continue;
        }
        if (!ascii_alnum(c) && std::string_view("-._~!$&'()*+,;=:/").find(c) == std::string_view::npos)
            return false;
    }
    return true;
}

} // namespace

bool usable_address(std::string_view url)
{
    std::string_view rest;
    for (std::string_view scheme : {"https://", "http://"})
        if (starts_with_ignoring_case(url, scheme))
            rest = url.substr(scheme.size());
    if (rest.empty())
        return false;
    auto slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    std::string_view path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    return usable_authority(authority) && usable_path(path);
}

std::string address_setting(const Json& doc, const char* key, const char* fallback)
{
    auto it = doc.find(key);
    if (it == doc.end())
        return fallback;
    if (!it->is_string() || !usable_address(it->get_ref<const std::string&>()))
        return {};
    std::string url = it->get<std::string>();
    // The endpoint's path is joined with one "/"; the address's own slashes at the end go.
    while (url.ends_with('/') && url.find('/', url.find("//") + 2) != std::string::npos)
        url.pop_back();
    return url;
}

namespace {

// A switch that only false turns off.
// A switch is on when it is missing or true. A value that says neither yes nor no ("no", 0) is
// read as off: the user meant to change it.
bool on_unless_changed(const Json& doc, const char* key)
{
    const auto it = doc.find(key);
    return it == doc.end() || (it->is_boolean() && it->get<bool>());
}

} // namespace

Config config_from(const Json& doc)
{
    Config c;
    c.doc = doc.is_object() ? doc : Json::object();
    c.user_name = bounded_name(text_member(c.doc, "name", ""));
    for (const char* entry : KEY_ENTRIES)
        *c.file_keys.by_name(entry) = text_member(c.doc, entry, "");
    c.openrouter_model = text_member(c.doc, "openrouter_model", OPENROUTER_MODEL_DEFAULT);
    c.mistral_model = text_member(c.doc, "mistral_model", MISTRAL_MODEL_DEFAULT);
    c.git_logs = reflogs(c.doc);
    c.openrouter_url = address_setting(c.doc, "openrouter_url", OPENROUTER_URL_DEFAULT);
    c.gemini_url = address_setting(c.doc, "gemini_url", GEMINI_URL_DEFAULT);
    c.mistral_url = address_setting(c.doc, "mistral_url", MISTRAL_URL_DEFAULT);
    c.site_url = address_setting(c.doc, "site_url", SITE_URL_DEFAULT);
    c.check_updates = on_unless_changed(c.doc, "check_updates");
    c.tray = on_unless_changed(c.doc, "tray");
    return c;
}

Config load_config(const std::filesystem::path& file)
{
    Config c = config_from(read_json_file(file).doc);
    // Logged here, once per run: the AI client then leaves the provider out without a word.
    const std::pair<const char*, const std::string*> addresses[] = {{"openrouter_url", &c.openrouter_url},
                                                                    {"gemini_url", &c.gemini_url},
                                                                    {"mistral_url", &c.mistral_url},
                                                                    {"site_url", &c.site_url}};
    for (const auto& [key, value] : addresses) {
        if (!value->empty())
            continue;
        std::string what = std::string(key) == "site_url"
            ? "it is not sent as \"HTTP-Referer\""
            : std::string("nothing is sent to ") + std::string(key).substr(0, std::string(key).size() - 4);
        log_err("config",
                std::string(key)
                    + " in config.json is not an http:// or https:// address (a host, "
                      "an optional port and path, no user part, query or fragment): "
                    + what);
    }
    const std::pair<const char*, const char*> switches[] = {{"check_updates", "the automatic update check is off"},
                                                            {"tray", "the tray icon is off"}};
    for (const auto& [key, what] : switches)
        if (const auto it = c.doc.find(key); it != c.doc.end() && !it->is_boolean())
            log_err("config", std::string(key) + " in config.json is neither true nor false: " + what);
    return c;
}

bool save_config(const Json& doc, const std::filesystem::path& file)
{
    return save_json_file(file, doc, JsonForm::pretty, "config");
}
