#include "pet_fixture.h"

namespace {

class NapTest : public PetTest {
protected:
    Nap& nap() { return root().nap; }
    void until_napping()
    {
        for (int i = 0; i < 1000 && pet().state != PetState::napping; ++i)
            ticks(1);
    }
};

TEST_F(NapTest, SleepsInTheCornerUnderACycleOfZs)
{
    Pet& p = still_pet();
    root().football.next_football = 1e18;
    p.sulking = true;
    nap().go_sleep();
    EXPECT_FALSE(p.sulking);
    until_napping();
    ASSERT_EQ(p.state, PetState::napping);
    EXPECT_EQ(p.x, 6);
    EXPECT_EQ(p.y, p.monitor().ground() - p.size.height());
    // Each step shows for 0.55 s: one, two, three Z's, then none, and again.
    const int frames[] = {0, 0, 1, 1, 2, 2, 3, 3, 0};
    for (int frame : frames) {
        ticks(1);
        ASSERT_TRUE(nap().zzz);
        EXPECT_EQ(nap().zzz_frame_i, frame);
        EXPECT_EQ(nap().zzz->pos(), QPoint(6 + p.size.width() - 10, p.monitor().ground() - p.size.height() + 8 - 48));
        clock.advance(0.3 - TICK_S);
    }
}

TEST_F(NapTest, EndsByWakingOrByAnythingElse)
{
    struct Case {
        bool wake;
        std::string said;
    } cases[] = {{true, "*stretch* I'm up!! Did you miss me, Sam? ☀️"}, {false, "commit!"}};
    for (const auto& c : cases) {
        root_.reset();
        Pet& p = still_pet();
        root().football.next_football = 1e18;
        rng.strict = false;
        nap().wake_up(); // not napping: nothing
        EXPECT_EQ(p.state, PetState::idle);
        nap().go_sleep();
        until_napping();
        ticks(1);
        ASSERT_TRUE(nap().zzz);
        if (c.wake)
            nap().wake_up();
        else
            p.wave(c.said);
        ticks(1);
        EXPECT_FALSE(nap().zzz);
        EXPECT_EQ(p.state, PetState::waving);
    }
}

} // namespace
