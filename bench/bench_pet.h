#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include "core/tick.h"
#include "pinchlet/pinchlet.h"
#include "fake_clock.h"
#include "fake_desktop.h"
#include "no_network.h"

// Sounds cost nothing here: the micro-benchmarks measure the pet, not a sound queue.
class NullBeeper : public Beeper {
public:
    void beep(int, int) override { }
};

// One pet with a fake clock, scripted randomness (the lower bound of every range) and a fake
// desktop, no timers and no AI keys. Its window lives on the platform QT_QPA_PLATFORM names
// (offscreen unless the caller set another, see bench_main.cpp).
struct BenchPet {
    FakeClock clock;
    ScriptedRng rng;
    FakeDesktop desktop;
    NullBeeper beeper;
    std::filesystem::path state_file =
        std::filesystem::temp_directory_path() / ("pinchlet-bench-" + std::to_string(::getpid()) + "-no-state.json");
    Pinchlet root{PetServices{clock, rng, borrowed<Desktop>(desktop), beeper, std::make_shared<ApiKeys>(),
                              AiSettings{"Bench", "m1", "m2", "http://127.0.0.1:9", "http://127.0.0.1:9",
                                         "http://127.0.0.1:9", "http://127.0.0.1:9"},
                              state_file, std::make_shared<NoNetwork>(),
                              [] { return std::optional<std::filesystem::path>(); }, [](std::function<void()>) {},
                              false}};
    Pet& pet = root.pet;

    // No timer of the tick comes due and happiness never drops, so a benchmark stays in the
    // state it set up.
    BenchPet()
    {
        constexpr double never = 1e18;
        root.mood.last_decay = never;
        root.nags.next_nag = never;
        pet.next_wander = never;
        pet.state_until = never;
    }

    // The clock moves by one tick, then the tick runs, as in the program.
    void tick()
    {
        clock.advance(TICK_S);
        root.tick();
    }
};

// n window tops spread over a 1920x1080 screen, every top between y = 600 and y = 950 (below
// a pet falling near the top of the screen), in a fixed scattered order.
inline std::vector<Platform> spread_platforms(int n)
{
    std::vector<Platform> tops;
    for (int i = 0; i < n; ++i) {
        const int left = (i * 137) % 1700;
        tops.push_back({left, left + 200 + (i * 53) % 400, 600 + (i * 211) % 351});
    }
    return tops;
}
