#include "pet_fixture.h"

namespace {

class PomodoroTest : public PetTest {
protected:
    // Lets time pass tick by tick until `t` seconds after the start.
    void run_until(double start, double t)
    {
        while (clock.now() < start + t)
            ticks(1);
    }
    void toggle(bool on)
    {
        pet().opt_pomo = on;
        root().pomodoro.toggle_pomo();
    }
    bool in_middle() { return pet().x == pet().monitor().width / 2 - 36 && pet().y == pet().monitor().ground() / 2; }
};

TEST_F(PomodoroTest, PhasesFollowTheClock)
{
    Pet& p = still_pet();
    root().football.next_football = 1e18;
    rng.strict = false;
    const double start = clock.now();
    toggle(true);
    EXPECT_EQ(p.state, PetState::waving);
    // Back at work it waves and falls from the middle of the screen meanwhile.
    struct Step {
        double at;
        std::string phase;
        PetState state;
        bool middle;
    } steps[] = {
        {1499.9, "work", PetState::idle, false},     {1500.1, "break", PetState::gliding, false},
        {1530, "break", PetState::resting, true},    {1799.9, "break", PetState::resting, true},
        {1800.2, "work", PetState::waving, false},   {3300.0, "work", PetState::idle, false},
        {3300.3, "break", PetState::gliding, false},
    };
    for (const auto& s : steps) {
        run_until(start, s.at);
        EXPECT_EQ(root().pomodoro.pomo_phase, s.phase) << s.at;
        EXPECT_EQ(p.state, s.state) << s.at;
        if (s.middle) {
            EXPECT_TRUE(in_middle()) << s.at;
        }
    }
}

TEST_F(PomodoroTest, SwitchedOffDuringTheBreakThePetIsFree)
{
    struct Case {
        double off_at; // seconds into the break
        bool on_again;
    } cases[] = {{0.5, false}, {0.5, true}, {60, false}, {60, true}};
    for (const auto& c : cases) {
        root_.reset();
        Pet& p = still_pet();
        root().football.next_football = 1e18;
        rng.strict = false;
        const double start = clock.now();
        toggle(true);
        run_until(start, 1500.1 + c.off_at);
        toggle(false);
        if (c.on_again)
            toggle(true);
        run_until(start, 1500.1 + 90);
        EXPECT_NE(p.state, PetState::resting) << c.off_at << " " << c.on_again;
        run_until(start, 1500.1 + 400);
        EXPECT_NE(p.state, PetState::resting) << c.off_at << " " << c.on_again;
        EXPECT_EQ(root().pomodoro.pomo_phase, c.on_again ? "work" : "break");
    }
}

} // namespace
