// Program initialisation and the start sequence.
#include <QApplication>
#include <QMessageBox>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "ai/brain.h"
#include "app/toolkit_messages.h"
#include "app/toolkit_pixels_desktop.h"
#include "pinchlet/pinchlet.h"
#include "build_info.h"
#include "core/config.h"
#include "core/config_dir.h"
#include "core/error_log.h"
#include "core/lines.h"
#include "platform/key_lookup.h"
#include "platform/process_integration.h"
#include "platform/credential_store.h"
#include "platform/http_client.h"
#include "platform/screen_capture.h"
#include "platform/single_instance.h"
#include "platform/system.h"
#include "platform/termination.h"
#include "platform/window_look.h"
#include "setup/first_run.h"

namespace {

// The running pet, for a stop asked for by the system and for the last save at exit.
std::atomic<Pinchlet*> live_pet{nullptr};

[[noreturn]] void fail_to_start(const QString& message)
{
    std::fprintf(stderr, "pinchlet: %s\n", message.toUtf8().constData());
    QMessageBox::critical(nullptr, "Pinchlet", message);
    std::exit(1);
}

AiSettings ai_settings(const Config& config)
{
    return {spoken_name(config.user_name),
            config.openrouter_model,
            config.mistral_model,
            config.openrouter_url,
            config.gemini_url,
            config.mistral_url,
            config.site_url};
}

} // namespace

int main(int argc, char** argv)
{
    // A second pet ends here, before it talks to the window system, saying why on the terminal
    // it was started from: before a development run leaves that terminal. The pet that goes on
    // takes the token in the start sequence.
    check_single_instance();
    // A development run that left its terminal writes its standard error to the log.
    if (!PACKAGED_BUILD && env_var(DETACH_MARKER) == "1")
        tag_toolkit_messages_in_log();
    prepare_toolkit();
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);

    // --- program initialisation
    const auto conf_dir = config_dir_for(PACKAGED_BUILD, IS_WIN, IS_MAC, env_path("APPDATA"), home_dir(),
                                         std::filesystem::path(QCoreApplication::applicationDirPath().toStdU16String()),
                                         env_path("XDG_CONFIG_HOME"));
    if (!create_config_dir(conf_dir))
        fail_to_start(QString("Cannot create the settings folder %1.").arg(QString::fromStdString(conf_dir.string())));
    set_log_file(conf_dir / "pinchlet.log");
    Config config = load_config(conf_dir / "config.json");
    auto keys = std::make_shared<ApiKeys>();
    init_window_shaping();

    // --- start sequence
    // A development run started from a terminal goes on in a session of its own, its output in
    // the log.
    detach_from_terminal();
    ignore_hangup();
    // A stop asked for at any moment from here on is carried out once an event loop runs (the
    // first-run dialogs run one before the pet exists: there is nothing to save yet).
    on_termination_request(&app, [] {
        if (Pinchlet* p = live_pet.load())
            p->quit();
        else
            std::_Exit(0);
    });
    single_instance();

    const auto store = make_credential_store();
    FirstRun first;
    if (config.user_name.empty()) {
        first = first_run_setup(conf_dir / "config.json", store);
        config.user_name = first.name;
    }

    // The pet shows at once with config.json's keys; the credential store's come through the
    // queue when it answers, which may take long (a frozen or locked store). Until then the
    // saved "brain" option is kept as the user left it. The key typed at the first run is the
    // user's own: a lookup that answers later does not replace it.
    keys->take_found(config.file_keys);
    if (!first.key.empty())
        keys->set(first.key_entry, first.key);

    SystemClock clock;
    StdRng rng;
    const auto beeper = make_beeper();
    Pinchlet pinchlet(PetServices{clock, rng, in_toolkit_pixels(make_desktop()), *beeper, keys, ai_settings(config),
                                  conf_dir / "state.json", make_http_client(),
                                  [] { return capture_screen(shot_path()); }, start_detached, true, config.git_logs,
                                  store, store != nullptr, config.check_updates, config.tray});
    live_pet = &pinchlet;
    // Looked up only once this is the one pet, so that a second one ends at once whatever the
    // credential store does.
    const KeyLookupResult found =
        lookup_keys(store, config.file_keys, 0.0, [keys, q = pinchlet.pet.q](const KeySet& late) {
            keys->take_found(late);
            q->put({MessageKind::keys, {}, {}});
        });
    if (found.complete) {
        keys->take_found(found.keys);
        pinchlet.keys_arrived();
    }
    // When the session ends the X server goes, and the toolkit ends the process at once: the
    // state is saved on the way out.
    std::atexit([] {
        if (Pinchlet* p = live_pet.load())
            p->pet.save_state(false);
    });
    const int status = app.exec();
    live_pet = nullptr;
    // AI requests may still be running on their workers: they own what they use, but the
    // process ends here without waiting for them. Everything worth keeping is written.
    std::fflush(nullptr);
    std::_Exit(status);
}
