#pragma once

#include <QObject>
#include <QPoint>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ai/ai_settings.h"
#include "ai/brain.h"
#include "app/guard.h"
#include "app/pet.h"
#include "behaviours/clipboard_judge.h"
#include "behaviours/commit_tracker.h"
#include "behaviours/critters.h"
#include "behaviours/football.h"
#include "behaviours/mood.h"
#include "behaviours/nap.h"
#include "behaviours/nags.h"
#include "behaviours/pomodoro.h"
#include "behaviours/watcher.h"
#include "companion/companion.h"
#include "core/api_keys.h"
#include "motion/motion.h"
#include "motion/pointer.h"
#include "platform/idle_cache.h"
#include "pinchlet/tick_schedule.h"
#include "update/updates.h"

class CredentialStore;
class HttpClient;
class TickTimer;
class Tray;
class QScreen;

// Everything that differs between a real run and a test comes in here.
struct PetServices {
    Clock& clock;
    Rng& rng;
    std::shared_ptr<Desktop> desktop;
    Beeper& beeper;
    std::shared_ptr<ApiKeys> keys;
    AiSettings ai;                                    // the user's name, models and hosts
    std::filesystem::path state_file;                 // state.json
    std::shared_ptr<HttpClient> http;                 // the AI providers' transport
    CaptureFn capture;                                // a screenshot for work tips
    WorkerFn start_worker;                            // runs slow work off the GUI thread
    bool start_timers = true;                         // tests drive the jobs by hand
    std::vector<std::filesystem::path> git_logs = {}; // the watched HEAD reflogs
    std::shared_ptr<CredentialStore> store = nullptr; // where "Set API key…" keeps a key
    bool keys_pending = false; // the key lookup answers later, with a "keys" message on the queue
    bool check_updates = true; // the automatic update check after start
    bool tray = false;         // the icon in the system tray
};

// The composition root: owns the pet, its motion and pointer handling, the brain and every
// behaviour, wires them together, runs the tick and the periodic jobs. GUI thread only.
//
// A behaviour is an object built here with the Pet& and the services it needs; it offers an
// on_tick(now) hook that _tick calls at its place in the order, and if it polls something, a
// periodic job started in start_timers.
class Pinchlet {
public:
    explicit Pinchlet(PetServices services);
    ~Pinchlet();
    Pinchlet(const Pinchlet&) = delete;
    Pinchlet& operator=(const Pinchlet&) = delete;

    void tick(); // one tick, guarded and logged as "tick", and the plan for the next
    void _tick();
    // When the next tick is due for the pet as it is now, if nothing happens before; whatever
    // changes the pet outside a tick wakes it, and the next tick runs at once.
    double next_tick_due();
    // Seconds from now until that tick: 0 when it is due already, never more than the plan.
    double wait_for_next_tick();
    void wake();
    void handle_queue();
    // Saves the state and ends the program; safe from inside any handler.
    void quit();
    // Takes the keys found (at start, and when the credential store answers), and sets opt_brain
    // by the start rule.
    void keys_arrived();
    // The menu's "Set API key…" and "Check for updates".
    void set_api_key();
    void check_update(bool manual);

    PetServices svc;
    Pet pet;
    IdleCache idle_cache;
    Brain brain;
    Motion motion;
    Pointer pointer;
    Mood mood;
    Nags nags;
    Companion companion;
    Critters critters;
    Watcher watcher;
    ClipboardJudge clipboard;
    CommitTracker commit_tracker;
    Nap nap;
    Pomodoro pomodoro;
    Football football;
    TickSchedule schedule;
    Updates updates;
    std::unique_ptr<Tray> tray; // the icon in the system tray, unless config.json leaves it out

private:
    void start_timers();
    // Tells the schedule what the pet, as the tick left it, needs next.
    void plan_next_tick(double now);
    // The pointer's handlers: the pet's window calls them, guarded.
    void bind_pointer();
    // The pet follows the monitors: one added, one gone, one resized, a new primary.
    void watch_screens();
    void watch_screen(QScreen* screen);
    void fit_screens();
    // The pet leaves a fullscreen window in front the screen, and comes back when it goes.
    void look_at_fullscreen();
    void fit_screens_later();

    PeriodicJobs jobs_;
    std::unique_ptr<TickTimer> tick_timer_;
    double last_tick_at_ = -1e18;
    bool quitting_ = false;
    bool desktop_watched_ = false; // the desktop tells when its windows change
    bool moves_told_ = false;      // ... including every window moved or resized
};
