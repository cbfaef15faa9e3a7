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
#include "behaviours/mood.h"
#include "behaviours/nags.h"
#include "core/api_keys.h"
#include "motion/motion.h"
#include "motion/pointer.h"
#include "platform/idle_cache.h"
#include "update/updates.h"

class CredentialStore;
class HttpClient;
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
    std::shared_ptr<CredentialStore> store = nullptr; // where "Set API key…" keeps a key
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

    void tick(); // one tick, guarded and logged as "tick"
    void _tick();
    void handle_queue();
    // Saves the state and ends the program; safe from inside any handler.
    void quit();
    // Takes keys that arrived after start-up, and sets opt_brain by the start rule.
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
    Updates updates;

private:
    void start_timers();
    // The pointer's handlers: the pet's window calls them, guarded.
    void bind_pointer();
    // The pet follows the primary screen's size, and a new primary screen.
    void bind_screen(QScreen* screen);

    std::vector<std::unique_ptr<PeriodicJob>> jobs_;
    QMetaObject::Connection screen_watch_;
    bool quitting_ = false;
};
