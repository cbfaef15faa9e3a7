#pragma once

#include "core/api_keys.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* OPENROUTER_MODEL_DEFAULT = "google/gemma-4-26b-a4b-it:free";
inline constexpr const char* MISTRAL_MODEL_DEFAULT = "mistral-small-latest";
inline constexpr const char* OPENROUTER_URL_DEFAULT = "https://openrouter.ai";
inline constexpr const char* GEMINI_URL_DEFAULT = "https://generativelanguage.googleapis.com";
inline constexpr const char* MISTRAL_URL_DEFAULT = "https://api.mistral.ai";
inline constexpr const char* SITE_URL_DEFAULT = "https://pinchlet.app";

// config.json as read once at start-up. `doc` keeps every member as read, including members of
// unexpected types; the other fields are taken from it, a member of the wrong type counting as
// absent.
struct Config {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object(); // CONFIG
    std::string user_name;                                         // USER_NAME (bounded_name)
    KeySet file_keys;                                              // the three key members
    std::string openrouter_model = OPENROUTER_MODEL_DEFAULT;       // OPENROUTER_MODEL
    std::string mistral_model = MISTRAL_MODEL_DEFAULT;             // MISTRAL_MODEL
    std::vector<std::filesystem::path> git_logs;                   // GIT_LOGS
    // Addresses, "scheme://host[:port][/path]" without a "/" at the end (address_setting): a test
    // or a user may point them elsewhere, a local model server or a proxy. Empty when the member
    // is there but unusable: nothing is then sent to that provider (no "HTTP-Referer" for site_url).
    std::string openrouter_url = OPENROUTER_URL_DEFAULT;
    std::string gemini_url = GEMINI_URL_DEFAULT;
    std::string mistral_url = MISTRAL_URL_DEFAULT;
    std::string site_url = SITE_URL_DEFAULT;
    // "check_updates": false, or any value other than true, turns off the automatic update check
    // after start (the menu's check still works); only a missing member leaves it on.
    bool check_updates = true;
    // "tray": false leaves the icon out of the system tray; any other value, or none, shows it.
    bool tray = true;
};

// Reads config.json, and logs (tag "config") each address member that cannot be used and a
// "check_updates" that is not true or false; a missing, unreadable or invalid
// file, or one larger than JSON_FILE_MAX_BYTES, gives the defaults and an empty doc.
Config load_config(const std::filesystem::path& file);

// The values taken from an already parsed document.
Config config_from(const nlohmann::ordered_json& doc);

// Writes the document in the config.json form (save_json_file: a config.json that could not be
// read is moved aside first, the new file is 0600); reports whether it worked.
bool save_config(const nlohmann::ordered_json& doc, const std::filesystem::path& file);

// Whether url is "http://" or "https://" (either case), a host name of ASCII letters, digits and
// "-._~" or a bracketed IPv6 address, an optional port from 1 to 65535, and an optional path of
// RFC 3986 path characters other than "@" ("%" only before two hex digits): no user part, query,
// fragment, white space or backslash, so that every reader of it finds the same host.
bool usable_address(std::string_view url);

// The address member `key`: the fallback when it is absent; the text as given, without the "/"s
// at its end, when it is a usable_address; an empty text otherwise (never the fallback: a setting
// the user wrote is not replaced by a public host).
std::string address_setting(const nlohmann::ordered_json& doc, const char* key, const char* fallback);
