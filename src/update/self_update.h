#pragma once

#include "core/event_queue.h"
#include "platform/http_client.h"
#include "update/update_limits.h"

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

struct SelfUpdateSettings;

// Prepares the swap from the archive at the address given and returns the script that does it;
// throws std::runtime_error describing the failure (prepare_windows_swap).
using SwapPreparer = std::function<std::filesystem::path(HttpClient&, const std::string&, const SelfUpdateSettings&)>;

struct SelfUpdateSettings {
    std::string site_url;           // the product site, for its download page
    SwapPreparer prepare_swap;      // empty where the program cannot replace itself
    std::filesystem::path own_exe;  // the executable to replace
    SignatureCheck check_signature; // code_signature_problem in the program
    UpdateLimits limits;
};

// How this build of the program replaces itself: the packaged build on Windows with
// prepare_windows_swap; elsewhere not at all (empty), so that nothing of the archive reader is
// linked into the program there.
SwapPreparer self_replacement();

// The one message the worker posts: ("update_do", the script's path), or ("update_fail", the
// download page). A failed preparation is written to the error log under "self_update".
// Never throws.
Message self_update_message(HttpClient& http, const nlohmann::ordered_json& doc, const SelfUpdateSettings& settings);
