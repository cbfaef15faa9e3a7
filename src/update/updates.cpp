#include "update/updates.h"

#include <cstdint>

#include "app/pet.h"
#include "app/picture_window.h"
#include "core/error_log.h"
#include "core/utf8_text.h"
#include "core/saved_state.h"
#include "platform/browser.h"
#include "platform/code_signature.h"
#include "platform/process_integration.h"
#include "platform/swap_launch.h"
#include "update/self_update.h"
#include "update/update_check.h"
#include "update/update_dialog.h"
#include "update/version_check.h"

Updates::Updates(Pet& pet, std::shared_ptr<HttpClient> http, std::string site_url, bool automatic_check,
                 StartWorker start_worker)
    : pet_(pet), http_(std::move(http)), site_url_(std::move(site_url)), automatic_check_(automatic_check),
      start_worker_(std::move(start_worker))
{
}

Updates::~Updates()
{
    delete _update_win.data();
}

void Updates::check_update(bool manual)
{
    if (!manual && (!automatic_check_ || postponed()))
        return;
    if (manual)
        pet_.say("Checking for a newer me… 🔎");
    const auto now = static_cast<std::int64_t>(pet_.wall_time());
    start_worker_([q = pet_.q, http = http_, site = site_url_, now, manual] {
        if (auto message = update_check_message(fetch_latest_version(*http, site, now), manual))
            q->put(std::move(*message));
    });
}

// A postponement reaches a day ahead at most: one further off was made while the clock was ahead
// and would otherwise hold the checks off for as long as the clock was wrong.
bool Updates::postponed() const
{
    const double snooze = state_real(pet_.st, "update_snooze", 0.0);
    const double now = pet_.wall_time();
    return now < snooze && snooze <= now + UPDATE_SNOOZE;
}

void Updates::prompt_update(const nlohmann::ordered_json& doc)
{
    if (_update_open)
        return;
    pet_.wave("Ooo!! A newer me exists — v" + shown_version(doc) + " ✨");
    show_update_dialog(doc);
}

void Updates::show_update_dialog(const nlohmann::ordered_json& doc)
{
    doc_ = doc;
    _update_win = new UpdateDialog(
        pet_.root, doc, pet_.monitor(), [this] { do_update(); }, [this] { do_postpone(); });
    _update_open = true;
    _update_win->show();
}

void Updates::close_update()
{
    _update_open = false;
    if (UpdateDialog* win = _update_win.data()) {
        win->hide();
        win->deleteLater();
    }
    _update_win = nullptr;
}

void Updates::do_postpone()
{
    // A calendar time: the snooze outlives the program in state.json.
    pet_.st["update_snooze"] = pet_.wall_time() + UPDATE_SNOOZE;
    pet_.save_state();
    close_update();
    pet_.wave("Okay, later. I'll nudge you again tomorrow. 💤");
}

void Updates::do_update()
{
    close_update();
    if (!downloading)
        start_self_update(doc_);
}

void Updates::start_self_update(const nlohmann::ordered_json& doc)
{
    downloading = true;
    pet_.say("Downloading the new me… hang tight ⏳");
    SelfUpdateSettings settings{site_url_, self_replacement(), own_executable(), code_signature_problem, {}};
    start_worker_([q = pet_.q, http = http_, doc, settings = std::move(settings)] {
        q->put(self_update_message(*http, doc, settings));
    });
}

bool Updates::launch_swapper(const std::string& script)
{
    downloading = false;
    if (start_swap_script(script))
        return true;
    log_err("launch_swapper", "the swap script did not start: " + script);
    open_download_page(download_page(doc_, site_url_));
    return false;
}

void Updates::open_download_page(const std::string& url)
{
    downloading = false;
    start_worker_([q = pet_.q, url] {
        const std::string failure = open_in_browser(url);
        if (failure.empty()) {
            q->put({MessageKind::page_shown, "I opened the download page — grab the new me there! 🦀", {}});
            return;
        }
        log_err("update_open", "the browser did not open " + url + ": " + failure);
        q->put({MessageKind::page_shown,
                "I couldn't open the download page — grab the new me here: " + shorten_text(url, SHOWN_ADDRESS_MAX)
                    + " 🦀",
                {}});
    });
}
