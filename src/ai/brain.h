#pragma once

#include "ai/ai_client.h"
#include "core/clock.h"
#include "core/rng.h"
#include "platform/desktop.h"

#include <atomic>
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

// The pet's AI voice: the requests started from the GUI thread and the two timers of the tick.
class Brain {
public:
    // Everything given by reference must outlive the workers this object starts. An empty
    // start_worker means start_detached.
    Brain(Clock& clock, Rng& rng, Desktop& desktop, EventQueue& queue, std::shared_ptr<ApiKeys> keys,
          AiSettings settings, std::shared_ptr<HttpClient> http, const std::atomic<int>& happiness, CaptureFn capture,
          SayFn say, WorkerFn start_worker = start_detached);

    // A witty line about the focused window, with an optional steering instruction and fallback.
    void brain_now(const std::string& extra = "", const std::optional<std::string>& fallback = std::nullopt);
    // A roast, with its fallback line.
    void roast_now();
    // A work tip from a screenshot; unless quiet, announced at once and with a fallback line.
    void help_now(bool quiet = false);
    // The body of help_now, on its worker thread.
    void _help_worker(bool quiet);

    // The AI remark and work-tip timers of one tick. idle_seconds_cached is asked only when the
    // option is on, the work-tip deadline has passed and the pet is idle or walking.
    void on_tick(double now, bool opt_brain, bool idle_or_walking, const std::function<double()>& idle_seconds_cached);

    double next_brain; // when the next timed remark is due
    double next_help;  // when the next timed work tip is due

private:
    std::string brain_prompt_now(const std::string& title, const std::string& extra) const;

    Clock& clock_;
    Rng& rng_;
    Desktop& desktop_;
    EventQueue& queue_;
    std::shared_ptr<HttpClient> http_;
    AiClient ai_;
    std::string name_;
    const std::atomic<int>& happiness_;
    CaptureFn capture_;
    SayFn say_;
    WorkerFn start_worker_;
};
