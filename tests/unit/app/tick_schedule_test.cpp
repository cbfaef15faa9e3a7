// When the next tick comes: every period while anything needs it, else at the first tick the
// earliest deadline would have had, and never while nothing is due.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "core/tick.h"
#include "pet_fixture.h"
#include "pinchlet/tick_schedule.h"

TEST(TickScheduleTest, WaitsUntilTheTickAfterTheEarliestDeadline)
{
    struct Case {
        const char* what;
        bool every_tick;
        std::vector<double> deadlines; // seconds after the tick at 100 s
        double wait;
    };
    const Case cases[] = {
        {"something moves", true, {5.0}, TICK_S},
        {"nothing is due", false, {}, std::numeric_limits<double>::infinity()},
        {"a deadline far off", false, {30.0}, 751 * TICK_S},
        {"the earliest of several", false, {0.7, 0.3, 0.9}, 8 * TICK_S},
        {"a deadline on a tick is passed at the next", false, {0.2}, 6 * TICK_S},
        {"a deadline already passed", false, {-3.0}, TICK_S},
    };
    for (const Case& c : cases) {
        TickSchedule schedule;
        schedule.begin(100.0);
        if (c.every_tick)
            schedule.every_tick();
        for (double d : c.deadlines)
            schedule.after(100.0 + d);
        const double wait = schedule.wait(TICK_S);
        if (std::isinf(c.wait))
            EXPECT_TRUE(std::isinf(wait)) << c.what;
        else
            EXPECT_NEAR(wait, c.wait, 1e-9) << c.what;
    }
}

// The wait is planned at the tick and taken up a little later: what the tick and its planning
// took is subtracted, and a clock stepped either way neither stops the ticks nor holds them back.
TEST(TickScheduleTest, TheWaitLeftIsNeverBelowNothingNorAboveThePlan)
{
    const struct {
        const char* what;
        double planned_at; // seconds after the tick at 100 s
        double wait_left;
    } cases[] = {
        {"planned at once", 0.0, TICK_S},
        {"planning took a little", 0.01, TICK_S - 0.01},
        {"the tick took longer than its period", 0.5, 0.0},
        {"the clock stepped forward", 3600.0, 0.0},
        {"the clock stepped back", -3600.0, TICK_S},
    };
    for (const auto& c : cases) {
        TickSchedule schedule;
        schedule.begin(100.0);
        schedule.every_tick();
        EXPECT_NEAR(schedule.wait_left(TICK_S, 100.0 + c.planned_at), c.wait_left, 1e-9) << c.what;
    }
    TickSchedule idle;
    idle.begin(100.0);
    EXPECT_TRUE(std::isinf(idle.wait_left(TICK_S, 99.0))) << "nothing due, whatever the clock";
}

class TickPlanTest : public PetTest { };

// A pet standing still sleeps until its next wander, an asleep one until its next snore or the
// next look at the user's idle time; anything that shows or moves brings back every tick.
TEST_F(TickPlanTest, AStillPetSleepsUntilItsNextWanderAndAnythingShownWakesIt)
{
    Pet& p = still_pet();
    ticks(1);
    p.next_wander = pet().now() + 0.5;
    EXPECT_NEAR(root().next_tick_due() - pet().now(), 0.52, 1e-6) << "the tick after the wander is due";
    p.say("hello");
    EXPECT_NEAR(root().next_tick_due() - pet().now(), TICK_S, 1e-6) << "a bubble is watched every tick";
    p.close_bubble();
    p.state = PetState::walking;
    EXPECT_NEAR(root().next_tick_due() - pet().now(), TICK_S, 1e-6) << "a walk moves every tick";
    p.state = PetState::idle;
    p.q->say("from a worker");
    EXPECT_NEAR(root().next_tick_due() - pet().now(), TICK_S, 1e-6) << "a waiting message is taken at once";
    ticks(1); // takes the message: a wave and a bubble
    p.close_bubble();
    p.state = PetState::sleeping;
    p.next_wander = 1e18;
    root().watcher.next_zzz = pet().now() + 0.5;
    EXPECT_NEAR(root().next_tick_due() - pet().now(), 0.52, 1e-6) << "asleep, the tick after the next snore";
    root().watcher.next_zzz = pet().now() + 30;
    EXPECT_NEAR(root().next_tick_due() - pet().now(), 1.04, 1e-6) << "asleep, it looks for the user once a second";
}

// A tick whose planning comes late, or whose clock is stepped, still plans a wait the timer takes.
TEST_F(TickPlanTest, AClockSteppedEitherWayKeepsTheWaitWithinThePlan)
{
    still_pet();
    ticks(1);
    const double planned = root().wait_for_next_tick();
    ASSERT_GT(planned, 0.0);
    clock.advance(planned + 0.5);
    EXPECT_EQ(root().wait_for_next_tick(), 0.0) << "planned after the tick was due";
    clock.advance(-3600.0);
    EXPECT_NEAR(root().wait_for_next_tick(), planned, 1e-9) << "the clock went back an hour";
}

// The running program's ticks: only those the schedule has due.
class DueTicksTest : public PetTest {
protected:
    // Runs the clock on for `seconds`, with a tick only where the schedule has one due, as the
    // running program sleeps through the others, and `after_each` after each; returns how many
    // ran.
    int due_ticks(double seconds, const std::function<void()>& after_each = {})
    {
        int ran = 0;
        for (const double end = clock.now() + seconds; clock.now() < end;) {
            clock.advance(TICK_S);
            if (clock.now() + TICK_S / 2 >= root().next_tick_due()) {
                root().tick();
                ++ran;
                if (after_each)
                    after_each();
            }
        }
        return ran;
    }
};

class PerchedWakesTest : public DueTicksTest {
protected:
    // A fresh pet, still, on the ground or on the top of the one window there is.
    Pet& fresh_pet(bool perched, bool desktop_tells_changes)
    {
        root_.reset();
        desktop.tells_changes = desktop_tells_changes;
        desktop.tops = {{800, 1000, 500}};
        Pet& p = still_pet();
        p.state = PetState::idle;
        if (perched) {
            p.support = Support::on(desktop.tops[0]);
            p.x = 900 - SPRITE_W / 2;
            p.y = 500 - SPRITE_H;
            p.place();
        }
        return p;
    }
};

// On a desktop that tells when its windows change, a pet standing on a window top ticks no more
// often than one on the ground: it does not look at the window tops every second. Where the
// desktop cannot tell, it still looks once a second.
TEST_F(PerchedWakesTest, APerchedPetTicksNoMoreThanOneOnTheGroundWhereTheDesktopTellsOfChanges)
{
    constexpr double minutes10 = 600;
    fresh_pet(false, true);
    const int on_ground = due_ticks(minutes10);
    fresh_pet(true, true);
    const int perched = due_ticks(minutes10);
    EXPECT_TRUE(pet().support.is_platform()) << "still standing on its window";
    fresh_pet(true, false);
    const int perched_looking = due_ticks(minutes10);
    EXPECT_TRUE(pet().support.is_platform());

    EXPECT_LE(perched, on_ground + 2) << "on the ground: " << on_ground;
    EXPECT_GE(perched_looking, on_ground + minutes10 * 0.9) << "no events: it looks once a second";
}

// A desktop that tells of windows opened, closed and focused but not of a window moved (sway):
// the perched pet looks at the window tops once a second, the pet on the ground no more often
// than where every change is told.
TEST_F(PerchedWakesTest, APerchedPetLooksOnceASecondWhereTheDesktopDoesNotTellOfMoves)
{
    constexpr double minutes10 = 600;
    fresh_pet(false, true);
    const int on_ground = due_ticks(minutes10);
    desktop.moves_told = false;
    fresh_pet(false, true);
    EXPECT_LE(due_ticks(minutes10), on_ground + 2) << "on the ground";
    fresh_pet(true, true);
    const int reads = desktop.platform_reads;
    EXPECT_GE(due_ticks(minutes10), on_ground + minutes10 * 0.9) << "on the ground: " << on_ground;
    EXPECT_GE(desktop.platform_reads - reads, minutes10 * 0.9);
    EXPECT_TRUE(pet().support.is_platform());
}

// Each change the desktop tells of has the perched pet read the window tops at its next tick,
// once; a window gone from under it drops it there.
TEST_F(PerchedWakesTest, EachChangeOfTheWindowsHasThePerchedPetLookOnceAndFallWhenItsWindowLeft)
{
    Pet& p = fresh_pet(true, true);
    due_ticks(5);
    const int reads = desktop.platform_reads;
    for (int change = 1; change <= 3; ++change) {
        ASSERT_TRUE(desktop.changed);
        desktop.changed(); // and the tick it wakes
        clock.advance(TICK_S);
        root().tick();
        EXPECT_EQ(desktop.platform_reads, reads + change) << "change " << change;
        EXPECT_TRUE(p.support.is_platform());
    }
    desktop.tops.clear(); // the window moved away
    desktop.changed();
    clock.advance(TICK_S);
    root().tick();
    EXPECT_FALSE(p.support.is_platform()) << "it falls at the tick after the change";
}

class ShowsNothingWakesTest : public DueTicksTest { };

// While a fullscreen window has the screen nothing of the pet shows or moves: it ticks no more
// often than a pet standing still, whether it stood, walked or had its wander due, and it is back
// and sets off at once when the window leaves.
TEST_F(ShowsNothingWakesTest, AHiddenPetTicksNoMoreThanAStillOneAndSetsOffWhenTheWindowLeaves)
{
    constexpr double minute = 60;
    desktop.tells_changes = true;
    Pet& p = still_pet();
    root().football.next_football = 1e18;
    const int still = due_ticks(minute);

    for (const PetState state : {PetState::idle, PetState::walking}) {
        SCOPED_TRACE(state_name(state));
        p.state = state;
        p.target_x = p.x + 300;
        p.next_wander = clock.now() + 1; // due while hidden
        desktop.front = ScreenRect{0, 0, 1920, 1080};
        desktop.changed();
        ASSERT_TRUE(p.fullscreen.away());
        const double x = p.x;
        EXPECT_LE(due_ticks(minute), still + 2) << "still: " << still;
        EXPECT_EQ(p.x, x) << "held where it was";
        EXPECT_EQ(p.state, state);

        rng.reals = {0.1};                            // a walk,
        rng.integers = {static_cast<int>(p.x) + 300}; // to the right
        desktop.front.reset();
        desktop.changed();
        ASSERT_FALSE(p.fullscreen.away());
        due_ticks(2 * TICK_S);
        EXPECT_EQ(p.state, PetState::walking) << "it sets off at once";
        EXPECT_GT(p.x, x);
        rng.reals.clear();
        rng.integers.clear();
        p.state = PetState::idle;
        p.next_wander = 1e18;
    }
}

// A napping pet's picture changes only when its Z's do: it ticks then, and the Z's still come
// every 0.55 s (at the tick after), one, two, three and none.
TEST_F(ShowsNothingWakesTest, ANappingPetTicksAtItsZsAndTheyComeOnTime)
{
    Pet& p = still_pet();
    root().football.next_football = 1e18;
    root().nap.go_sleep();
    due_ticks(10);
    ASSERT_EQ(p.state, PetState::napping);
    std::vector<std::pair<double, int>> steps; // when each Z step showed, and which
    const int ran = due_ticks(22, [&] {
        if (steps.empty() || steps.back().second != root().nap.zzz_frame_i)
            steps.emplace_back(clock.now(), root().nap.zzz_frame_i);
    });
    EXPECT_LE(ran, 22 / 0.55 + 2) << "one tick for each Z step and the mood's drop";
    ASSERT_GE(steps.size(), 38u);
    for (std::size_t i = 1; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].second, (steps[i - 1].second + 1) % 4) << "step " << i;
        EXPECT_NEAR(steps[i].first - steps[i - 1].first, 0.56, TICK_S / 2) << "step " << i;
    }
}
