#include "update/self_update.h"

#include "core/error_log.h"
#include "update/version_check.h"

Message self_update_message(HttpClient& http, const nlohmann::ordered_json& doc, const SelfUpdateSettings& settings)
{
    const std::string win = doc_text(doc, "win");
    if (settings.prepare_swap && !win.empty()) {
        try {
            const std::u8string script = settings.prepare_swap(http, win, settings).u8string();
            return {MessageKind::update_do, {script.begin(), script.end()}, {}};
        } catch (const std::exception& e) {
            log_err("self_update", e.what());
        }
    }
    try {
        return {MessageKind::update_fail, download_page(doc, settings.site_url), {}};
    } catch (...) {
        return {MessageKind::update_fail, settings.site_url, {}};
    }
}
