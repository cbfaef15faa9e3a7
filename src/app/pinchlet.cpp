#include "app/pinchlet.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <ctime>

#include "ai/brain.h"
#include "app/bubble.h"
#include "app/picture_window.h"
#include "core/error_log.h"
#include "core/lines.h"
#include "core/local_time.h"
#include "core/saved_state.h"
#include "platform/idle_cache.h"

bool is_idle_or_walking(const std::string& state)
{
    return state == "idle" || state == "walking";
}

Pinchlet::Pinchlet(PetServices services) : svc(std::move(services))
{
    root = new PictureWindow(nullptr, SPRITE_W, SPRITE_H);
    root->pressed = [this](QPoint local) { on_press(local); };
    root->dragged = [this] { on_drag(); };
    root->released = [this](Qt::KeyboardModifiers mods) { on_release(mods & Qt::ControlModifier); };

    const QRect screen_rect = QGuiApplication::primaryScreen()->geometry();
    sw = screen_rect.width();
    sh = screen_rect.height() - 80;

    const double now = svc.clock.now();
    st = load_state(svc.state_file);
    opt_sounds = state_flag(st, "sounds", true);
    opt_brain = svc.keys->copy().any() && state_flag(st, "brain", true);
    opt_gravity = state_flag(st, "gravity", true);
    last_decay = now;
    next_nag = now + svc.rng.uniform(45, 90);
    x = sw / 2;
    y = sh - SPRITE_H;
    next_wander = now + svc.rng.uniform(2, 5);
    bracket = hour_bracket(local_tm(static_cast<std::time_t>(now)).tm_hour);

    idle_cache_ = std::make_unique<IdleCache>(svc.desktop, svc.clock);
    brain_ = std::make_unique<Brain>(
        svc.clock, svc.rng, svc.desktop, q, svc.keys, svc.ai, svc.http, happiness, svc.capture,
        [this](const std::string& text) { say(text); }, svc.start_worker);

    place();
    draw(IDLE);
    root->show();
    if (svc.start_timers)
        start_timers();
}

Pinchlet::~Pinchlet()
{
    delete root;
}

void Pinchlet::start_timers()
{
    QTimer::singleShot(900, root, [this] { wave(with_name(GREETINGS.at(bracket), svc.ai.user_name)); });
    // One timer for the whole run, started again after each tick: the next tick is due 40 ms
    // after this one ended, however long it took.
    tick_timer_ = new QTimer(root);
    tick_timer_->setSingleShot(true);
    tick_timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(tick_timer_, &QTimer::timeout, root, [this] { tick(); });
    tick_timer_->start(TICK_MS);
}

void Pinchlet::tick()
{
    try {
        _tick();
    } catch (const std::exception& e) {
        log_err("tick", std::string("The tick failed: ") + e.what());
    } catch (...) {
        log_err("tick", "The tick failed with an unknown error.");
    }
    if (tick_timer_)
        tick_timer_->start(TICK_MS);
}

void Pinchlet::handle_queue()
{
    while (auto message = q.take()) {
        if (message->kind == "say") {
            if (state != "sleeping" && state != "napping" && state != "playing")
                wave(message->text);
        }
    }
}

void Pinchlet::save_state()
{
    ::save_state(st, opt_sounds, opt_brain, opt_gravity, svc.state_file);
}

void Pinchlet::keys_arrived()
{
    opt_brain = svc.keys->copy().any() && state_flag(st, "brain", true);
}

void Pinchlet::quit()
{
    save_state();
    delete root; // closes every window it owns and cancels its timers
    if (QCoreApplication::instance())
        QCoreApplication::quit();
}

void Pinchlet::beep(int freq, int dur)
{
    if (opt_sounds)
        svc.beeper.beep(freq, dur);
}
