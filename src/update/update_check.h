#pragma once

#include "core/event_queue.h"
#include "platform/http_client.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

// The update check's worker side: fetch the version document from the product site and decide.

inline constexpr double UPDATE_CHECK_TIMEOUT_S = 8.0;

struct UpdateCheck {
    enum class Outcome { newer, latest, failed };
    Outcome outcome = Outcome::failed;
    nlohmann::ordered_json doc; // the whole version document, when it was read
    std::string error;          // why the check failed
};

// The version document's address: the site's "/version.json" with "?_=" and the Unix seconds,
// which change every second so that no cache answers.
std::string version_url(std::string site_url, std::int64_t unix_seconds);

// Fetches the document (GET, "Cache-Control: no-cache", at most VERSION_DOC_MAX_BYTES) and
// compares its version with APP_VERSION. A failure is also written to the error log under
// "update_check". Never throws; meant for a worker thread.
UpdateCheck fetch_latest_version(HttpClient& http, const std::string& site_url, std::int64_t unix_seconds,
                                 double timeout_s = UPDATE_CHECK_TIMEOUT_S);

// What the check tells the GUI thread: "update" with the document when there is a newer version;
// for a check the user asked for, a "say" line when there is none or the check failed.
std::optional<Message> update_check_message(const UpdateCheck& check, bool manual);
