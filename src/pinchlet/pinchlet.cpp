#include "pinchlet/pinchlet.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <ctime>

#include "app/picture_window.h"
#include "core/lines.h"
#include "core/local_time.h"
#include "core/saved_state.h"
#include "core/tick.h"

Pinchlet::Pinchlet(PetServices services)
    : svc(std::move(services)), pet(PetWorld{svc.clock, svc.rng, svc.desktop, svc.beeper, svc.state_file}),
      idle_cache(*svc.desktop, svc.clock),
      brain(
          svc.clock, svc.rng, svc.desktop, pet.q, svc.keys, svc.ai, svc.http, [this] { return pet.happiness; },
          svc.capture, [this](const std::string& text) { pet.say(text); }, svc.start_worker),
      motion(pet), pointer(pet, svc.ai.user_name), mood(pet), nags(pet, brain, svc.ai.user_name),
      updates(pet, svc.http, svc.ai.site_url, svc.start_worker)
{
    keys_arrived();
    bind_pointer();
    bind_screen(QGuiApplication::primaryScreen());
    QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, pet.root,
                     [this](QScreen* screen) { bind_screen(screen); });
    pet.root->show();
    if (svc.start_timers)
        start_timers();
}

Pinchlet::~Pinchlet() = default;

void Pinchlet::bind_pointer()
{
    PictureWindow& win = *pet.root;
    win.pressed = [this](QPoint local) { guarded("on_press", [&] { pointer.on_press(local); }); };
    win.dragged = [this](QPoint global) { guarded("on_drag", [&] { pointer.on_drag(global); }); };
    win.released = [this](Qt::KeyboardModifiers mods) {
        guarded("on_release", [&] { pointer.on_release(mods & Qt::ControlModifier); });
    };
}

void Pinchlet::bind_screen(QScreen* screen)
{
    if (!screen)
        return;
    const auto fit = [this](const QRect& r) { guarded("screen", [&] { pet.fit_screen(r.width(), r.height()); }); };
    QObject::disconnect(screen_watch_);
    screen_watch_ = QObject::connect(screen, &QScreen::geometryChanged, pet.root, fit);
    if (screen->geometry().size() != QSize(pet.sw, pet.sh + GROUND_ABOVE_BOTTOM))
        fit(screen->geometry());
}

void Pinchlet::start_timers()
{
    const std::string bracket = hour_bracket(local_tm(static_cast<std::time_t>(pet.now())).tm_hour);
    guarded_once(pet.root, 900, "greeting",
                 [this, bracket] { pet.wave(with_name(GREETINGS.at(bracket), svc.ai.user_name)); });
    guarded_once(pet.root, UPDATE_CHECK_DELAY_MS, "check_update", [this] { updates.check_update(false); });
    // The next tick is due 40 ms after this one ended, however long it took.
    jobs_.push_back(std::make_unique<PeriodicJob>("tick", TICK_MS, TICK_MS, [this] { _tick(); }));
    for (auto& job : jobs_)
        job->start();
}

void Pinchlet::tick()
{
    if (!quitting_)
        guarded("tick", [this] { _tick(); });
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
        }
    }
}

void Pinchlet::keys_arrived()
{
    pet.opt_brain = svc.keys->copy().any() && state_flag(pet.st, "brain", true);
}

void Pinchlet::quit()
{
    if (quitting_)
        return;
    quitting_ = true;
    pet.save_state();
    for (auto& job : jobs_)
        job->stop();
    // The handler that called quit may belong to the window: it goes once that handler is done.
    pet.root->hide();
    pet.root->deleteLater();
    if (QCoreApplication::instance())
        QCoreApplication::quit();
}
