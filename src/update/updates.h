#pragma once

#include <QPointer>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class HttpClient;
class Pet;
class UpdateDialog;

// How long "Postpone" silences the automatic update check, in seconds.
inline constexpr double UPDATE_SNOOZE = 86400.0;
// The most of the download page's address that a bubble shows, in characters.
inline constexpr std::size_t SHOWN_ADDRESS_MAX = 200;
// The automatic update check runs this long after start.
inline constexpr int UPDATE_CHECK_DELAY_MS = 12000;

// The update check and what follows it on the GUI thread: the dialog, "Postpone", and "Update
// now" with its worker. Workers get the queue, the transport and copies; they report through
// pet.q ("update", "update_do", "update_fail", "say"), and the root hands those back here.
class Updates {
public:
    using StartWorker = std::function<void(std::function<void()>)>;

    // `automatic_check` off (config.json's "check_updates": false): the check after start asks
    // nothing; the menu's check still does.
    Updates(Pet& pet, std::shared_ptr<HttpClient> http, std::string site_url, bool automatic_check,
            StartWorker start_worker);
    ~Updates();
    Updates(const Updates&) = delete;
    Updates& operator=(const Updates&) = delete;

    // Fetches the version document on a worker. The automatic check (manual off) makes no
    // request when turned off, or while "update_snooze" in the saved state lies ahead (and no
    // further than a postponement reaches); a manual one says so first.
    void check_update(bool manual);
    // A newer version: the pet announces it and shows the dialog, unless one is open already.
    void prompt_update(const nlohmann::ordered_json& doc);
    void do_update();
    void do_postpone();
    // The swap script is ready: starts it. False when it would not start; the download page is
    // then opened instead and the program must go on.
    bool launch_swapper(const std::string& script);
    // The self-update gave up, or cannot run here: the browser is asked for the download page on
    // a worker, which waits for the system's answer and posts the line that tells it
    // ("page_shown"); a refusal is logged under "update_open".
    void open_download_page(const std::string& url);

    bool _update_open = false;
    QPointer<UpdateDialog> _update_win;
    bool downloading = false; // a self-update's worker is running

private:
    bool postponed() const;
    void show_update_dialog(const nlohmann::ordered_json& doc);
    void close_update();
    void start_self_update(const nlohmann::ordered_json& doc);

    Pet& pet_;
    std::shared_ptr<HttpClient> http_;
    std::string site_url_;
    bool automatic_check_;
    StartWorker start_worker_;
    nlohmann::ordered_json doc_; // the version document the dialog shows or the download follows
};
