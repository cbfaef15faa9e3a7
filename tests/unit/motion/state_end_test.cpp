// A state that carried the pet away from what it stood on (a glide, a theft of the pointer, a
// break in the middle of the screen) leaves it in the air when it ends: with gravity on it falls
// to what is below, and never walks along the air.
#include <functional>

#include "pet_fixture.h"

class StateEndTest : public PetTest {
protected:
    // A press and release on the pet without a motion between them.
    void click()
    {
        mouse(QEvent::MouseButtonPress, {36, 40}, {0, 0});
        mouse(QEvent::MouseButtonRelease, {36, 40}, {0, 0}, Qt::NoButton);
    }

    // Ticks until the state is `state`, for at most `limit` ticks; whether it came.
    bool tick_until(PetState state, int limit)
    {
        for (int i = 0; i < limit && pet().state != state; ++i)
            ticks(1);
        return pet().state == state;
    }
};

TEST_F(StateEndTest, APetLeftInTheAirFallsToTheGroundAndNeverWalksOnAir)
{
    struct Ending {
        const char* what;
        std::function<void()> carry_off; // takes the pet off the ground and ends the state
    };
    const Ending endings[] = {
        {"a click during a climb",
         [&] {
             desktop.tops = {{100, 500, 200}};
             rng.reals = {0.9};       // climbs
             rng.integers = {0, 200}; // the only window top, and where on it
             root().motion.start_wander();
             ticks(3); // 24 px up toward the window top
             ASSERT_EQ(pet().state, PetState::gliding);
             click();
         }},
        {"a click during a hop",
         [&] {
             pet().fall(4, -20);
             ticks(3);
             click();
         }},
        {"the end of a pointer theft",
         [&] {
             desktop.idle = 200;
             root().watcher.pointer_pos = [] { return std::pair{960, 500}; };
             root().watcher._watch(); // glides to the pointer and takes it
             ASSERT_TRUE(tick_until(PetState::stealing, 200));
             ASSERT_TRUE(tick_until(PetState::waving, 100)) << "the theft ends by itself";
         }},
        {"the end of a pomodoro break",
         [&] {
             Pomodoro& pomodoro = root().pomodoro;
             pet().opt_pomo = true;
             pomodoro.pomo_end = clock.now();
             ASSERT_TRUE(tick_until(PetState::resting, 200)) << "the break starts in the middle of the screen";
             pomodoro.pomo_end = clock.now();
             ASSERT_TRUE(tick_until(PetState::waving, 2)) << "back to work";
         }},
        {"the end of the intervention",
         [&] {
             root().critters._start_intervention();
             ASSERT_TRUE(tick_until(PetState::intervene, 200));
             root().critters._end_intervention();
         }},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.what);
        root_.reset();
        rng.strict = false; // the lines and the next wanders draw as they like
        Pet& p = still_pet();
        root().football.next_football = 1e18;
        p.x = 300;
        p.y = p.monitor().ground() - 56;
        e.carry_off();
        ASSERT_LT(p.y, p.monitor().ground() - 56 - 10) << "the state ended in the air";
        // Ten seconds: the wave ends and the next wander (a walk with this randomness) is due.
        bool walked = false;
        for (int i = 0; i < 250; ++i) {
            ticks(1);
            if (p.state != PetState::walking)
                continue;
            walked = true;
            if (p.y != p.monitor().ground() - 56) {
                ADD_FAILURE() << "walking at height " << p.y << " after " << i + 1 << " ticks";
                break;
            }
        }
        EXPECT_TRUE(walked);
        EXPECT_EQ(p.y, p.monitor().ground() - 56);
        EXPECT_TRUE(p.support.is_ground());
        p.close_bubble();
        desktop.tops.clear();
        desktop.idle = 0;
    }
}
