// The activity watcher seen from outside, on an X server of the test's own without the
// screen-saver extension, so that the pet reads the idle time through `xprintidle`: here a small
// script that reports the idle time the test chooses, and none once the pointer has moved since
// its last reading, as real input would. The pet falls asleep and wakes when the user is back;
// it steals the pointer and lets go at once when the user takes it back.
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "pet_process.h"
#include "scoped_env.h"

// After every other header: X11 defines None, Bool, Status and more.
#include <X11/Xlib.h>

using namespace std::chrono_literals;

namespace {

const char* const FAKE_XPRINTIDLE = R"(#!/bin/sh
# The idle time the test chose, in ms; none when the pointer moved since the last reading.
dir=$(dirname "$0")
now=$(xdotool getmouselocation 2>/dev/null | cut -d' ' -f1-2)
last=$(cat "$dir/pointer" 2>/dev/null)
echo "$now" >"$dir/pointer"
if [ "$now" != "$last" ]; then echo 0; else cat "$dir/idle_ms"; fi
)";

class WatcherTest : public xdesk::XDesktopTest {
protected:
    void SetUp() override
    {
        XDesktopTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(server.ok());
        tools.write("xprintidle", FAKE_XPRINTIDLE);
        std::filesystem::permissions(tools.path() / "xprintidle", std::filesystem::perms::owner_all);
        display.emplace("DISPLAY", server.display());
        path.emplace("PATH", tools.path().string() + ":" + std::getenv("PATH"));
        e2e::ignore_x_errors();
        own_display = XOpenDisplay(server.display().c_str());
        ASSERT_NE(own_display, nullptr);
    }
    void TearDown() override
    {
        if (own_display)
            XCloseDisplay(own_display);
    }

    bool started()
    {
        pet.start();
        return e2e::eventually(5s, [&] { return !e2e::pet_windows(own_display).empty(); });
    }

    // Sets the idle time the pet reads from now on, with the pointer at (x, y).
    void idle_for(int ms, int x, int y)
    {
        xdesk::capture({"xdotool", "mousemove", std::to_string(x), std::to_string(y)});
        tools.write("pointer", xdesk::capture({"sh", "-c", "xdotool getmouselocation | cut -d' ' -f1-2"}) + "\n");
        tools.write("idle_ms", std::to_string(ms) + "\n");
    }

    std::string pet_state()
    {
        std::ifstream in(pet.dir().path() / "couple_pinchlet.json");
        const auto doc = nlohmann::json::parse(in, nullptr, false);
        return !doc.is_discarded() && doc.contains("state") ? doc["state"].get<std::string>() : "";
    }

    e2e::OwnXServer server{"Xvfb", {"-screen", "0", "1280x800x24", "-extension", "MIT-SCREEN-SAVER"}};
    TempDir tools;
    std::optional<ScopedEnv> display, path;
    Display* own_display = nullptr;
    e2e::PetProcess pet;
};

TEST_F(WatcherTest, FallsAsleepWhenTheUserIsAwayAndWakesWhenTheyAreBack)
{
    idle_for(700'000, 640, 100);
    ASSERT_TRUE(started());
    // The first watch run comes 8 s after the start, the next 15 s later.
    ASSERT_TRUE(e2e::eventually(30s, [&] { return pet_state() == "sleeping"; }));
    // "Z z z ..." shows in a bubble 5 s after it fell asleep.
    EXPECT_TRUE(e2e::eventually(8s, [&] { return e2e::pet_windows(own_display).size() > 1; }))
        << "no bubble while asleep";
    EXPECT_EQ(pet_state(), "sleeping");

    xdesk::capture({"xdotool", "mousemove", "700", "300"});
    EXPECT_TRUE(e2e::eventually(4s, [&] { return pet_state() == "waving"; })) << pet_state();
}

TEST_F(WatcherTest, StealsThePointerAndLetsGoWhenTheUserTakesItBack)
{
    const auto pointer = [] { return xdesk::pointer(); };
    idle_for(200'000, 900, 300);
    const auto placed = pointer();
    ASSERT_TRUE(started());
    // Each watch run (8 s after the start, then every 15 s) starts a theft with a chance of 0.5:
    // nine runs fail together once in 500 times.
    ASSERT_TRUE(e2e::eventually(130s, [&] { return pointer() != placed; })) << "the pet never took the pointer";

    xdesk::capture({"xdotool", "mousemove", "100", "100"});
    EXPECT_TRUE(e2e::eventually(3s, [&] { return pet_state() == "waving"; })) << pet_state();
    // The pet keeps its hands off the pointer from then on.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(pointer(), std::make_pair(100, 100));
        std::this_thread::sleep_for(100ms);
    }
}

} // namespace
