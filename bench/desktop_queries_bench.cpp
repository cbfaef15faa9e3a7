// The cost of one desktop query on the real X display named by DISPLAY (run it under Xvfb with
// a window manager and a few windows open). Compare with the tools, which start a process each.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/desktop.h"
#include "platform/x11/tool_desktop.h"

namespace {

template <typename Query>
void run(benchmark::State& state, Desktop& desktop, Query query)
{
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("DISPLAY is unset");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(query(desktop));
}

Desktop& direct()
{
    static auto desktop = make_desktop();
    return *desktop;
}

Desktop& tools()
{
    static ToolDesktop desktop;
    return desktop;
}

void BM_WindowPlatforms(benchmark::State& s) { run(s, direct(), [](Desktop& d) { return d.window_platforms(); }); }
void BM_IdleSeconds(benchmark::State& s) { run(s, direct(), [](Desktop& d) { return d.idle_seconds(); }); }
void BM_ForegroundTitle(benchmark::State& s) { run(s, direct(), [](Desktop& d) { return d.foreground_title(); }); }
void BM_ToolWindowPlatforms(benchmark::State& s) { run(s, tools(), [](Desktop& d) { return d.window_platforms(); }); }

BENCHMARK(BM_WindowPlatforms);
BENCHMARK(BM_IdleSeconds);
BENCHMARK(BM_ForegroundTitle);
BENCHMARK(BM_ToolWindowPlatforms)->Iterations(50);

} // namespace

BENCHMARK_MAIN();
