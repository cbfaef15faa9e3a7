// One run of the activity watcher on the real X display named by DISPLAY: the idle time and the
// focused window's title come from the X server, with no process started (children_started
// is 1 when any child process was reaped during the runs: it must stay 0).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>

#include "bench_pet.h"
#include "core/clock.h"
#include "core/rng.h"
#include "platform/desktop.h"

namespace {

// What the reaped child processes used: it changes with every child reaped.
long children_reaped()
{
    rusage use{};
    getrusage(RUSAGE_CHILDREN, &use);
    return use.ru_nvcsw + use.ru_nivcsw + use.ru_utime.tv_sec * 1'000'000 + use.ru_utime.tv_usec
        + use.ru_stime.tv_sec * 1'000'000 + use.ru_stime.tv_usec;
}

void BM_WatchRun(benchmark::State& state)
{
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("DISPLAY is unset");
        return;
    }
    SystemClock clock;
    StdRng rng;
    NullBeeper beeper;
    const auto state_file = std::filesystem::temp_directory_path() / "pinchlet-bench-watch-no-state.json";
    Pinchlet root(PetServices{clock, rng, make_desktop(), beeper, std::make_shared<ApiKeys>(),
                              AiSettings{"Bench", "", "", "", "", "", ""}, state_file, std::make_shared<NoNetwork>(),
                              [] { return std::optional<std::filesystem::path>(); }, [](std::function<void()>) {},
                              false});
    const long children0 = children_reaped();
    for (auto _ : state)
        root.watcher._watch();
    state.counters["children_started"] = static_cast<double>(children_reaped() != children0);
    std::filesystem::remove(state_file);
}
BENCHMARK(BM_WatchRun)->Unit(benchmark::kMicrosecond);

} // namespace
