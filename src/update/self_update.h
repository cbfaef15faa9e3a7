#pragma once

#include "core/event_queue.h"
#include "platform/http_client.h"
#include "update/update_archive.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>

// The worker side of "Update now": where the program can replace itself (the packaged build on
// Windows), download the archive the version document names, take the new executable out, check
// its signature and write the swap script; otherwise, or when any step fails, send the user to
// the download page.

// Empty when the new executable (the first path) carries a trusted signature by the same signer as
// the running program's executable (the second), otherwise why not.
using SignatureCheck = std::function<std::string(const std::filesystem::path&, const std::filesystem::path&)>;

struct SelfUpdateSettings {
    std::string site_url;           // the product site, for its download page
    bool can_replace_self = false;  // the packaged build on Windows
    std::filesystem::path own_exe;  // the executable to replace
    SignatureCheck check_signature; // code_signature_problem in the program
    UpdateLimits limits;
};

// The file name the new executable gets in the private folder.
inline constexpr const char* NEW_EXE_NAME = "pinchlet_new.exe";

// Makes the private folder "pinchlet_upd_…" in the temporary directory, downloads "update.zip"
// into it, unpacks the executable, checks it and writes "swap.bat"; returns the script's path.
// Throws std::runtime_error describing the failure, after removing the folder with everything in it.
std::filesystem::path prepare_windows_swap(HttpClient& http, const std::string& win_zip_url,
                                           const SelfUpdateSettings& settings);

// The one message the worker posts: ("update_do", the script's path), or ("update_fail", the
// download page). A failed preparation is written to the error log under "self_update".
// Never throws.
Message self_update_message(HttpClient& http, const nlohmann::ordered_json& doc, const SelfUpdateSettings& settings);
