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
