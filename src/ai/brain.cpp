#include "ai/brain.h"

#include "ai/prompts.h"
#include "core/error_log.h"

#include <ctime>
#include <thread>

namespace {

constexpr int BRAIN_MAX_TOKENS = 100;
constexpr int HELP_MAX_TOKENS = 160;
constexpr double HELP_MAX_IDLE = 120;

// Everything a work tip's worker needs, owned by the worker.
struct HelpJob {
    AiClient ai;
    std::shared_ptr<EventQueue> queue;
    std::shared_ptr<Desktop> desktop;
    CaptureFn capture;
    std::string name;
    int happiness;
    std::time_t asked_at;
    bool quiet;
};

// A screenshot and the focused title, then a tip from the screenshot, or without one a work tip
// from the title alone.
void _help_worker(const HelpJob& job) noexcept
{
    try {
        std::optional<std::string> fallback;
        if (!job.quiet)
            fallback = HELP_FALLBACK;
        std::optional<std::filesystem::path> shot;
        try {
            shot = job.capture();
        } catch (...) {
            // A capture that fails is a capture that gives nothing.
        }
        const std::string title = job.desktop->foreground_title();
        if (shot)
            job.ai.ask_gemini(help_prompt(title, job.name), *job.queue, shot, HELP_MAX_TOKENS, fallback);
        else
            job.ai.ask_gemini(
                brain_prompt(title, job.happiness, WORK_TIP_INSTRUCTION, job.name, prompt_time(job.asked_at)),
                *job.queue, std::nullopt, BRAIN_MAX_TOKENS, fallback);
    } catch (const std::exception& e) {
        // Nothing may escape a worker thread: it would end the program.
        log_err("ask_gemini", e.what());
    }
}

} // namespace

void start_detached(std::function<void()> work)
{
    std::thread(std::move(work)).detach();
}

Brain::Brain(Clock& clock, Rng& rng, std::shared_ptr<Desktop> desktop, std::shared_ptr<EventQueue> queue,
             std::shared_ptr<ApiKeys> keys, AiSettings settings, std::shared_ptr<HttpClient> http,
             HappinessFn happiness, CaptureFn capture, SayFn say, WorkerFn start_worker)
    : next_brain(clock.monotonic() + 60), next_help(clock.monotonic() + 240), clock_(clock), rng_(rng),
      desktop_(std::move(desktop)), queue_(std::move(queue)), ai_(settings, std::move(keys), std::move(http)),
      name_(settings.user_name), happiness_(std::move(happiness)), capture_(std::move(capture)), say_(std::move(say)),
      start_worker_(start_worker ? std::move(start_worker) : start_detached)
{
}

void Brain::brain_now(const std::string& extra, const std::optional<std::string>& fallback)
{
    const auto now = static_cast<std::time_t>(clock_.wall());
    std::string prompt = brain_prompt(desktop_->foreground_title(), happiness_(), extra, name_, prompt_time(now));
    start_worker_([ai = ai_, queue = queue_, prompt = std::move(prompt), fallback] {
        ai.ask_gemini(prompt, *queue, std::nullopt, BRAIN_MAX_TOKENS, fallback);
    });
}

void Brain::roast_now()
{
    brain_now(with_name(ROAST_INSTRUCTION, name_), ROAST_FALLBACK);
}

void Brain::help_now(bool quiet)
{
    if (!quiet)
        say_(with_name(HELP_ANNOUNCEMENT, name_));
    HelpJob job{ai_, queue_, desktop_, capture_, name_, happiness_(), static_cast<std::time_t>(clock_.wall()), quiet};
    start_worker_([job = std::move(job)] { _help_worker(job); });
}

void Brain::on_tick(double now, bool opt_brain, bool idle_or_walking,
                    const std::function<double()>& idle_seconds_cached)
{
    if (opt_brain && now > next_brain && idle_or_walking) {
        next_brain = now + BRAIN_INTERVAL + rng_.uniform(0, 120);
        brain_now();
    }
    if (opt_brain && now > next_help && idle_or_walking && idle_seconds_cached() < HELP_MAX_IDLE) {
        next_help = now + HELP_INTERVAL + rng_.uniform(0, 300);
        help_now(true);
    }
}
