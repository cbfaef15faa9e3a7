#pragma once

#include "ai/ai_client.h"
#include "core/clock.h"
#include "core/rng.h"
#include "platform/desktop.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

inline constexpr double BRAIN_INTERVAL = 300;
inline constexpr double HELP_INTERVAL = 300;

// Takes a screenshot and gives the JPEG's path, or nothing.
using CaptureFn = std::function<std::optional<std::filesystem::path>()>;
// Shows a line in the pet's speech bubble (without waving).
using SayFn = std::function<void(const std::string&)>;
// Runs a piece of work away from the GUI thread.
using WorkerFn = std::function<void(std::function<void()>)>;

// Runs work on a new detached thread.
void start_detached(std::function<void()> work);

// The pet's happiness, read on the GUI thread when a request starts.
using HappinessFn = std::function<int()>;

// The pet's AI voice: the requests started from the GUI thread and the two timers of the tick.
// A request's worker owns what it uses (the client, the queue, the desktop, copies of the
// settings and of what it read on the GUI thread), so it may outlive this object.
class Brain {
public:
    // An empty start_worker means start_detached.
    Brain(Clock& clock, Rng& rng, std::shared_ptr<Desktop> desktop, std::shared_ptr<EventQueue> queue,
          std::shared_ptr<ApiKeys> keys, AiSettings settings, std::shared_ptr<HttpClient> http, HappinessFn happiness,
          CaptureFn capture, SayFn say, WorkerFn start_worker = start_detached);

    // A witty line about the focused window, with an optional steering instruction and fallback.
    void brain_now(const std::string& extra = "", const std::optional<std::string>& fallback = std::nullopt);
    // A roast, with its fallback line.
    void roast_now();
    // A work tip from a screenshot; unless quiet, announced at once and with a fallback line.
    void help_now(bool quiet = false);

    // The AI remark and work-tip timers of one tick. idle_seconds_cached is asked only when the
    // option is on, the work-tip deadline has passed and the pet is idle or walking.
    void on_tick(double now, bool opt_brain, bool idle_or_walking, const std::function<double()>& idle_seconds_cached);

    double next_brain; // when the next timed remark is due
    double next_help;  // when the next timed work tip is due

private:
    Clock& clock_;
    Rng& rng_;
    std::shared_ptr<Desktop> desktop_;
    std::shared_ptr<EventQueue> queue_;
    AiClient ai_;
    std::string name_;
    HappinessFn happiness_;
    CaptureFn capture_;
    SayFn say_;
    WorkerFn start_worker_;
};
