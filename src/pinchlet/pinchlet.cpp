#include "pinchlet/pinchlet.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include "app/bubble.h"
#include "app/desktop_layout.h"
#include "app/picture_window.h"
#include "core/lines.h"
#include "core/saved_state.h"
#include "core/tick.h"
#include "pinchlet/menu.h"
#include "pinchlet/tick_timer.h"
#include "pinchlet/tray.h"

namespace {

// A line the desktop has for the user waits until the greeting's bubble has closed.
constexpr int DESKTOP_NOTICE_DELAY_MS = 6000;

} // namespace

Pinchlet::Pinchlet(PetServices services)
    : svc(std::move(services)), pet(PetWorld{svc.clock, svc.rng, svc.desktop, svc.beeper, svc.state_file}),
      idle_cache(*svc.desktop, svc.clock),
      brain(
          svc.clock, svc.rng, svc.desktop, pet.q, svc.keys, svc.ai, svc.http, [this] { return pet.happiness; },
          svc.capture, [this](const std::string& text) { pet.say(text); }, svc.start_worker),
      motion(pet), pointer(pet, svc.ai.user_name), mood(pet), nags(pet, brain, svc.ai.user_name),
      companion(pet, svc.state_file.parent_path()), critters(pet), watcher(
                                                                       pet, critters, idle_cache,
                                                                       [] {
                                                                           const QPoint p = QCursor::pos();
                                                                           return std::pair{p.x(), p.y()};
                                                                       },
                                                                       svc.ai.user_name),
      clipboard(pet, brain, make_clipboard_reader()), commit_tracker(pet, svc.git_logs), nap(pet, svc.ai.user_name),
      pomodoro(pet), football(pet, svc.ai.user_name),
      updates(pet, svc.http, svc.ai.site_url, svc.check_updates, svc.start_worker)
{
    pet.on_event = [this](const std::string& kind) { companion.couple_ev(kind); };
    keys_arrived(); // the keys known so far
    // An AI request made meanwhile says that the keys are still loading, not that there are none.
    svc.keys->set_lookup_pending(svc.keys_pending);
    // Until the credential store has answered, opt_brain may be off only for want of its keys;
    // with a key in hand already (config.json's, the first run's) it is the user's option.
    pet.brain_settled = !svc.keys_pending || svc.keys->copy().any();
    bind_pointer();
    pet.root->menu_requested = [this] { guarded("on_menu", [this] { on_menu(*this); }); };
    watch_screens();
    if (svc.tray)
        tray = std::make_unique<Tray>(*this);
    pet.root->show();
    // A window moved, shown, hidden or closed under a still pet is looked at again at once, and
    // so is a fullscreen window in front.
    desktop_watched_ = svc.desktop->watch_changes([this] {
        pet.plat_checked = 0.0;
        look_at_fullscreen();
        wake();
    });
    moves_told_ = desktop_watched_ && svc.desktop->tells_moves();
    look_at_fullscreen();
    // What the desktop asks of the user is said once the greeting is over.
    svc.desktop->on_notice([this](const std::string& text) {
        guarded_once(pet.root, DESKTOP_NOTICE_DELAY_MS, "desktop notice", [this, text] {
            pet.q->put({MessageKind::say, text, {}});
        });
    });
    if (svc.start_timers)
        start_timers();
}

Pinchlet::~Pinchlet()
{
    pet.q->on_put({});
}

void Pinchlet::bind_pointer()
{
    PictureWindow& win = *pet.root;
    win.pressed = [this](QPoint local) { guarded("on_press", [&] { pointer.on_press(local); }), wake(); };
    win.dragged = [this](QPoint global) { guarded("on_drag", [&] { pointer.on_drag(global); }), wake(); };
    win.released = [this](Qt::KeyboardModifiers mods) {
        guarded("on_release", [&] { pointer.on_release(mods & Qt::ControlModifier); }), wake();
    };
    pointer.primary_down = [] { return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton); };
}

// Each change is looked at once the toolkit's list of screens has settled (a screen going away
// is still listed while it says so).
void Pinchlet::watch_screens()
{
    const auto later = [this] { fit_screens_later(); };
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, pet.root, [this](QScreen* screen) {
        watch_screen(screen);
        fit_screens_later();
    });
    QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, pet.root, later);
    QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, pet.root, later);
    for (QScreen* screen : QGuiApplication::screens())
        watch_screen(screen);
}

void Pinchlet::watch_screen(QScreen* screen)
{
    QObject::connect(screen, &QScreen::geometryChanged, pet.root, [this] { fit_screens_later(); });
}

void Pinchlet::fit_screens_later()
{
    QMetaObject::invokeMethod(
        pet.root, [this] { fit_screens(); }, Qt::QueuedConnection);
}

void Pinchlet::look_at_fullscreen()
{
    guarded("fullscreen", [this] { pet.fullscreen_changed(svc.desktop->fullscreen_front()); });
}

void Pinchlet::fit_screens()
{
    guarded("screen", [this] {
        ScreenLayout now = desktop_layout(*svc.desktop);
        if (now != pet.screens)
            pet.fit_screens(std::move(now));
    });
    wake();
}

void Pinchlet::start_timers()
{
    // The part of the day when the pet was made.
    const std::string bracket = watcher.bracket;
    guarded_once(pet.root, 900, "greeting",
                 [this, bracket] { pet.wave(with_name(GREETINGS.at(bracket), svc.ai.user_name)), wake(); });
    tick_timer_ = std::make_unique<TickTimer>([this] {
        // The periodic jobs due soon run with the tick, before it: the tick takes what they set
        // going, and they need no wake of their own.
        jobs_.share_wake();
        tick();
        double wait = TICK_S;
        guarded("tick plan", [&] { wait = wait_for_next_tick(); });
        return wait;
    });
    tick_timer_->start(TICK_MS);
    // A message from a worker runs the tick that takes it at once.
    pet.q->on_put([this] {
        QMetaObject::invokeMethod(
            pet.root, [this] { wake(); }, Qt::QueuedConnection);
    });
    // The periodic jobs of the behaviours; what one of them sets going runs a tick at once, and
    // whatever it brings due sooner is planned for.
    const auto add_job = [this](std::string tag, int first_ms, int period_ms, std::function<void()> run) {
        jobs_.add(std::move(tag), first_ms, period_ms, [this, run] {
            const PetState before = pet.state;
            const bool spoke = pet.bubble;
            const double due = next_tick_due();
            run();
            if (pet.state != before || bool(pet.bubble) != spoke || next_tick_due() < due)
                wake();
        });
    };
    // The jobs run on one grid from the companion's first exchange on (5 s, then every 1.5 s):
    // the clipboard (every 3 s), the watcher (8 s, then every 15 s) and the first look at the
    // commits (20 s) come with an exchange and wake the program no more than it does.
    add_job("watch", 8000, 15000, [this] { watcher._watch(); });
    add_job("couple", 5000, 1500, [this] { companion._couple_poll(); });
    add_job("clipboard", 3500, 3000, [this] { clipboard._poll_clipboard(); });
    add_job("git", 20000, 20000, [this] { commit_tracker._poll_git(); });
    // A desktop that does not tell of its changes is asked about a fullscreen window each second.
    if (!desktop_watched_)
        add_job("fullscreen", 1000, 1000, [this] { look_at_fullscreen(); });
    guarded_once(pet.root, UPDATE_CHECK_DELAY_MS, "check_update", [this] { updates.check_update(false); });
    jobs_.start();
}

void Pinchlet::tick()
{
    if (quitting_)
        return;
    guarded("tick", [this] { _tick(); });
    if (tray)
        guarded("tray", [this] { tray->refresh(); });
    last_tick_at_ = pet.now();
}

double Pinchlet::next_tick_due()
{
    plan_next_tick(last_tick_at_);
    return last_tick_at_ + schedule.wait(TICK_S);
}

double Pinchlet::wait_for_next_tick()
{
    plan_next_tick(last_tick_at_);
    return schedule.wait_left(TICK_S, pet.now());
}

void Pinchlet::wake()
{
    if (tick_timer_)
        tick_timer_->wake();
}

void Pinchlet::handle_queue()
{
    while (auto message = pet.q->take()) {
        switch (message->kind) {
        case MessageKind::say:
            if (pet.state != PetState::sleeping && pet.state != PetState::napping && pet.state != PetState::playing)
                pet.wave(message->text);
            break;
        case MessageKind::update:
            updates.prompt_update(message->doc);
            break;
        case MessageKind::update_do:
            // The old executable must be free for the script to replace it.
            if (updates.launch_swapper(message->text))
                quit();
            break;
        case MessageKind::update_fail:
            updates.open_download_page(message->text);
            break;
        case MessageKind::keys:
            keys_arrived();
            break;
        case MessageKind::page_shown:
            pet.wave(message->text); // the user asked for it: said whatever the pet is doing
            break;
        }
    }
}

void Pinchlet::keys_arrived()
{
    svc.keys->set_lookup_pending(false);
    pet.brain_settled = true;
    pet.opt_brain = svc.keys->copy().any() && state_flag(pet.st, "brain", true);
}

void Pinchlet::quit()
{
    if (quitting_)
        return;
    quitting_ = true;
    pet.save_state();
    critters.dismiss_all();
    football._ball_hide();
    nap._zzz_hide();
    jobs_.stop();
    // The handler that called quit may belong to the window: it goes once that handler is done.
    pet.root->hide();
    pet.root->deleteLater();
    if (QCoreApplication::instance())
        QCoreApplication::quit();
}
