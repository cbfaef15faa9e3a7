#include "core/config.h"

#include "core/json_file.h"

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

bool plain_host(std::string_view rest)
{
    return !rest.empty() && rest.find_first_of("/?#@ \t\r\n\\") == std::string_view::npos;
}

} // namespace

std::string host_setting(const Json& doc, const char* key, const char* fallback)
{
    std::string url = text_member(doc, key, "");
    if (!url.empty() && url.back() == '/')
        url.pop_back();
    for (std::string_view scheme : {"https://", "http://"}) {
        if (url.starts_with(scheme) && plain_host(std::string_view(url).substr(scheme.size())))
            return url;
    }
    return fallback;
}

Config config_from(const Json& doc)
{
    Config c;
    c.doc = doc.is_object() ? doc : Json::object();
    c.user_name = text_member(c.doc, "name", "");
    for (const char* entry : KEY_ENTRIES)
        *c.file_keys.by_name(entry) = text_member(c.doc, entry, "");
    c.openrouter_model = text_member(c.doc, "openrouter_model", OPENROUTER_MODEL_DEFAULT);
    c.mistral_model = text_member(c.doc, "mistral_model", MISTRAL_MODEL_DEFAULT);
    c.git_logs = reflogs(c.doc);
    c.openrouter_url = host_setting(c.doc, "openrouter_url", OPENROUTER_URL_DEFAULT);
    c.gemini_url = host_setting(c.doc, "gemini_url", GEMINI_URL_DEFAULT);
    c.mistral_url = host_setting(c.doc, "mistral_url", MISTRAL_URL_DEFAULT);
    c.site_url = host_setting(c.doc, "site_url", SITE_URL_DEFAULT);
    return c;
}

Config load_config(const std::filesystem::path& file)
{
    return config_from(read_json_file(file).doc);
}

bool save_config(const Json& doc, const std::filesystem::path& file)
{
    return save_json_file(file, doc, JsonForm::pretty, "config");
}
