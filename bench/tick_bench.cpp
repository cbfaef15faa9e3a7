// One tick of the pet in each motion and timed state, on the offscreen platform. Each benchmark
// sets the state up once and, before every tick, starts the movement again when it has run its
// course (a check and a few plain assignments, timed with the tick), so every measured tick does
// that state's ordinary work: the window moves each tick and the picture changes every 5 ticks
// while the pet moves or waves. Besides the mean, each reports the 99th percentile of single
// ticks (p99_us, read off a histogram of 0.1 µs steps; the two clock readings are inside).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>

#include "app/picture_window.h"
#include "bench_pet.h"

namespace {

constexpr int DESKTOP_WINDOWS = 20; // window tops on a busy desktop

// How long single ticks took, in 100 ns steps up to 10 ms (longer ones count as 10 ms).
class TickTimes {
public:
    void add(std::chrono::nanoseconds took)
    {
        const auto step = static_cast<std::size_t>(took.count() / 100);
        ++counts_[std::min(step, counts_.size() - 1)];
        ++total_;
    }
    // The time that 99 % of the ticks stayed within, in microseconds.
    double p99_us() const
    {
        long long seen = 0;
        for (std::size_t step = 0; step < counts_.size(); ++step)
            if ((seen += counts_[step]) * 100 >= total_ * 99)
                return static_cast<double>(step + 1) / 10.0;
        return 0;
    }

private:
    std::array<long long, 100000> counts_{};
    long long total_ = 0;
};

using SetUp = std::function<void(BenchPet&)>;
using Rewind = std::function<void(Pet&)>;

void run(benchmark::State& state, const SetUp& set_up, const Rewind& rewind, PetState expected)
{
    BenchPet rig;
    rig.desktop.tops = spread_platforms(DESKTOP_WINDOWS);
    Pet& pet = rig.pet;
    set_up(rig);
    const long long repaints_before = pet.root->repaints();
    static TickTimes times; // too big for the stack
    times = {};
    for (auto _ : state) {
        rewind(pet);
        const auto start = std::chrono::steady_clock::now();
        rig.tick();
        times.add(std::chrono::steady_clock::now() - start);
    }
    state.counters["p99_us"] = times.p99_us();
    if (pet.state != expected)
        state.SkipWithError(("the pet left the state: it is " + std::string(state_name(pet.state))).c_str());
    state.counters["repaints_per_tick"] = benchmark::Counter(
        static_cast<double>(pet.root->repaints() - repaints_before), benchmark::Counter::kAvgIterations);
}

void as_is(Pet&)
{
}

SetUp enter(PetState entered)
{
    return [entered](BenchPet& r) { r.pet.state = entered; };
}

// A long walk from x = 50 to 700 (the offscreen screen is 800 px wide), started again whenever
// it ends.
void keep_walking(Pet& p)
{
    if (!p.target_x || p.state != PetState::walking) {
        p.x = 50;
        p.target_x = 700;
        p.state = PetState::walking;
    }
}

void BM_TickIdle(benchmark::State& s)
{
    run(s, enter(PetState::idle), as_is, PetState::idle);
}
void BM_TickWaving(benchmark::State& s)
{
    run(s, enter(PetState::waving), as_is, PetState::waving);
}
void BM_TickDazed(benchmark::State& s)
{
    run(s, enter(PetState::dazed), as_is, PetState::dazed);
}
void BM_TickWalking(benchmark::State& s)
{
    run(s, enter(PetState::walking), keep_walking, PetState::walking);
}

// Walking on a window top: the support check looks through the window tops each tick.
void BM_TickWalkingOnWindow(benchmark::State& s)
{
    const auto on_window = [](BenchPet& r) {
        const Platform wide{0, 780, 400};
        r.desktop.tops.push_back(wide);
        r.pet.support = Support::on(wide);
        r.pet.y = wide.top - r.pet.size.height();
        r.pet.state = PetState::walking;
    };
    run(s, on_window, keep_walking, PetState::walking);
}

// Falling from the top of the screen, started again 300 px lower: gravity, the window moving
// further each tick, and a landing search over the window tops that crosses none of them.
void BM_TickAir(benchmark::State& s)
{
    const auto keep_falling = [](Pet& p) {
        if (p.y > 300 || p.state != PetState::air) {
            p.fall(2, 0);
            p.x = 400;
            p.y = 0;
        }
    };
    run(s, enter(PetState::air), keep_falling, PetState::air);
}

// Gliding across the screen, started again on arrival.
void BM_TickGliding(benchmark::State& s)
{
    const auto keep_gliding = [](Pet& p) {
        if (p.state != PetState::gliding) {
            p.x = 50;
            p.y = 450;
            p.glide(700, 50, nullptr);
        }
    };
    run(s, enter(PetState::idle), keep_gliding, PetState::gliding);
}

BENCHMARK(BM_TickIdle);
BENCHMARK(BM_TickWalking);
BENCHMARK(BM_TickWalkingOnWindow);
BENCHMARK(BM_TickAir);
BENCHMARK(BM_TickGliding);
BENCHMARK(BM_TickWaving);
BENCHMARK(BM_TickDazed);

} // namespace
