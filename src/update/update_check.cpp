#include "update/update_check.h"

#include "core/error_log.h"
#include "update/version_check.h"

std::string version_url(std::string site_url, std::int64_t unix_seconds)
{
    while (!site_url.empty() && site_url.back() == '/')
        site_url.pop_back();
    return site_url + "/version.json?_=" + std::to_string(unix_seconds);
}

UpdateCheck fetch_latest_version(HttpClient& http, const std::string& site_url, std::int64_t unix_seconds,
                                 double timeout_s)
{
    UpdateCheck check;
    try {
        HttpRequest request{
            version_url(site_url, unix_seconds), {{"Cache-Control", "no-cache"}}, {}, timeout_s, VERSION_DOC_MAX_BYTES};
        HttpReply reply = http.get(request);
        if (!reply.error.empty())
            check.error = reply.error;
        else if (reply.status < 200 || reply.status > 299)
            check.error = "HTTP status " + std::to_string(reply.status);
        else if (auto doc = read_version_doc(reply.body, check.error)) {
            check.doc = std::move(*doc);
            check.outcome =
                is_newer_version(doc_version(check.doc)) ? UpdateCheck::Outcome::newer : UpdateCheck::Outcome::latest;
        }
    } catch (const std::exception& e) {
        check.error = e.what();
    }
    if (check.outcome == UpdateCheck::Outcome::failed)
        log_err("update_check", check.error);
    return check;
}

std::optional<Message> update_check_message(const UpdateCheck& check, bool manual)
{
    switch (check.outcome) {
    case UpdateCheck::Outcome::newer:
        return Message{MessageKind::update, {}, check.doc};
    case UpdateCheck::Outcome::latest:
        if (manual)
            return Message{
                MessageKind::say, std::string("We're on the latest — v") + APP_VERSION + ". Fresh as a crab. 🦀", {}};
        break;
    case UpdateCheck::Outcome::failed:
        if (manual)
            return Message{MessageKind::say, "Couldn't reach the update server — check your internet?", {}};
        break;
    }
    return std::nullopt;
}
