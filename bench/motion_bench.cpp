// The motion arithmetic over a crowded desktop of 500 window tops: the landing search of one
// tick in the air, the support check, and the platform cache of the pet.
#include <benchmark/benchmark.h>

#include "bench_pet.h"
#include "motion/physics.h"

namespace {

constexpr int CROWD = 500;
const ScreenLayout SCREEN({{0, 0, 1920, 1080}});

// Near the top of the screen, falling slowly: every top is checked and none is crossed.
void BM_AirStepNoHit(benchmark::State& state)
{
    const auto tops = spread_platforms(CROWD);
    for (auto _ : state) {
        Body body{400, 100, 2, 0};
        benchmark::DoNotOptimize(air_step(body, tops, SCREEN, CrabSize()));
        benchmark::DoNotOptimize(body);
    }
}

// Falling fast through the band where all the tops are: many of them are hit and compared.
void BM_AirStepLanding(benchmark::State& state)
{
    const auto tops = spread_platforms(CROWD);
    for (auto _ : state) {
        Body body{400, 560, 0, 400};
        benchmark::DoNotOptimize(air_step(body, tops, SCREEN, CrabSize()));
        benchmark::DoNotOptimize(body);
    }
}

// The worst case: the one top that still carries the pet is the last in the list.
void BM_SupportHoldsLast(benchmark::State& state)
{
    auto tops = spread_platforms(CROWD);
    const Platform stood_on{10, 300, 50};
    tops.push_back(stood_on);
    for (auto _ : state)
        benchmark::DoNotOptimize(support_holds(stood_on, 100, tops));
}

// No top carries the pet any more: the whole list is searched.
void BM_SupportHoldsNone(benchmark::State& state)
{
    const auto tops = spread_platforms(CROWD);
    for (auto _ : state)
        benchmark::DoNotOptimize(support_holds(Platform{10, 300, 50}, 100, tops));
}

// platforms() within a second of the last read: the cached list, no desktop query.
void BM_PlatformsCacheHit(benchmark::State& state)
{
    BenchPet rig;
    rig.desktop.tops = spread_platforms(CROWD);
    rig.pet.platforms(true);
    const int reads_before = rig.desktop.platform_reads;
    for (auto _ : state)
        benchmark::DoNotOptimize(rig.pet.platforms().size());
    if (rig.desktop.platform_reads != reads_before)
        state.SkipWithError("the cache was missed");
}

// platforms(true): a fresh read, here from a fake desktop, so this is the copy of the list only.
void BM_PlatformsForcedRead(benchmark::State& state)
{
    BenchPet rig;
    rig.desktop.tops = spread_platforms(CROWD);
    for (auto _ : state)
        benchmark::DoNotOptimize(rig.pet.platforms(true).size());
}

BENCHMARK(BM_AirStepNoHit);
BENCHMARK(BM_AirStepLanding);
BENCHMARK(BM_SupportHoldsLast);
BENCHMARK(BM_SupportHoldsNone);
BENCHMARK(BM_PlatformsCacheHit);
BENCHMARK(BM_PlatformsForcedRead);

} // namespace
