// When the next tick comes: every period while anything needs it, else at the first tick the
// earliest deadline would have had, and never while nothing is due.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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

class PerchedWakesTest : public PetTest {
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

    // Runs the clock on for `seconds`, with a tick only where the schedule has one due, as the
    // running program sleeps through the others; returns how many ran.
    int due_ticks(double seconds)
    {
        int ran = 0;
        for (const double end = clock.now() + seconds; clock.now() < end;) {
            clock.advance(TICK_S);
            if (clock.now() + TICK_S / 2 >= root().next_tick_due()) {
                root().tick();
                ++ran;
            }
        }
        return ran;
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
