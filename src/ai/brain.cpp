#include "ai/brain.h"

#include "ai/prompts.h"
#include "core/error_log.h"

#include <thread>

namespace {
constexpr int BRAIN_MAX_TOKENS = 100;
constexpr int HELP_MAX_TOKENS = 160;
constexpr double HELP_MAX_IDLE = 120;
} // namespace

void start_detached(std::function<void()> work)
{
    std::thread(std::move(work)).detach();
}

Brain::Brain(Clock& clock, Rng& rng, Desktop& desktop, EventQueue& queue, std::shared_ptr<ApiKeys> keys,
             AiSettings settings, std::shared_ptr<HttpClient> http, const std::atomic<int>& happiness,
             CaptureFn capture, SayFn say, WorkerFn start_worker)
    : next_brain(clock.now() + 60), next_help(clock.now() + 240), clock_(clock), rng_(rng), desktop_(desktop),
      queue_(queue), http_(std::move(http)), ai_(settings, std::move(keys), *http_), name_(settings.user_name),
      happiness_(happiness), capture_(std::move(capture)), say_(std::move(say)),
      start_worker_(start_worker ? std::move(start_worker) : start_detached)
{
}

std::string Brain::brain_prompt_now(const std::string& title, const std::string& extra) const
{
    return brain_prompt(title, happiness_.load(), extra, name_, prompt_time(static_cast<std::time_t>(clock_.now())));
}

void Brain::brain_now(const std::string& extra, const std::optional<std::string>& fallback)
{
    std::string prompt = brain_prompt_now(desktop_.foreground_title(), extra);
    start_worker_([ai = ai_, http = http_, &queue = queue_, prompt = std::move(prompt), fallback] {
        ai.ask_gemini(prompt, queue, std::nullopt, BRAIN_MAX_TOKENS, fallback);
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
    start_worker_([this, quiet] { _help_worker(quiet); });
}

void Brain::_help_worker(bool quiet)
{
    try {
        std::optional<std::string> fallback;
        if (!quiet)
            fallback = HELP_FALLBACK;
        std::optional<std::filesystem::path> shot;
        try {
            shot = capture_();
        } catch (...) {
            // A capture that fails is a capture that gives nothing.
        }
        std::string title = desktop_.foreground_title();
        if (shot)
            ai_.ask_gemini(help_prompt(title, name_), queue_, shot, HELP_MAX_TOKENS, fallback);
        else
            ai_.ask_gemini(brain_prompt_now(title, WORK_TIP_INSTRUCTION), queue_, std::nullopt, BRAIN_MAX_TOKENS,
                           fallback);
    } catch (const std::exception& e) {
        // Nothing may escape a worker thread: it would end the program.
        log_err("ask_gemini", e.what());
    }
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
