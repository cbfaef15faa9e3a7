// The GUI thread's share of an AI remark: read the title, build the prompt, hand off the work.
#include "ai/brain.h"
#include "fake_clock.h"
#include "fake_desktop.h"

#include <benchmark/benchmark.h>

namespace {

struct BrainBench {
    FakeClock clock;
    ScriptedRng rng;
    FakeDesktop desktop;
    EventQueue queue;
    std::shared_ptr<ApiKeys> keys = std::make_shared<ApiKeys>();
    Brain brain{clock,
                rng,
                borrowed<Desktop>(desktop),
                borrowed(queue),
                keys,
                AiSettings{"Sam", "m", "m", "", "", "", "", 12.0},
                make_http_client(),
                [] { return 80; },
                [] { return std::optional<std::filesystem::path>(); },
                [](const std::string&) {},
                [](std::function<void()> work) { benchmark::DoNotOptimize(work); }};

    BrainBench()
    {
        desktop.title = "pinchlet/src/ai/brain.cpp - Visual Studio Code";
        keys->set_all({"sk-or-key", "gemini-key", "mistral-key"});
    }
};

void BM_BrainNow(benchmark::State& state)
{
    BrainBench b;
    for (auto _ : state)
        b.brain.brain_now();
}
BENCHMARK(BM_BrainNow);

void BM_RoastNow(benchmark::State& state)
{
    BrainBench b;
    for (auto _ : state)
        b.brain.roast_now();
}
BENCHMARK(BM_RoastNow);

} // namespace
