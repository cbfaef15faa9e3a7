
#include "ai/brain.h"
#include "app/bubble.h"
#include "app/picture_window.h"
#include "core/lines.h"
#include "pet_fixture.h"

class TickTest : public PetTest { };

TEST_F(TickTest, HappinessDropsOncePerMinuteAndSulkingStarts)
{
    Pet& p = still_pet(); // keep the pet still
    p.happiness = 30;
    clock.advance(60.0);
    root().tick();
    EXPECT_EQ(p.happiness, 30) << "exactly 60 s after the last drop: no drop";
    clock.advance(0.01);
    root().tick();
    EXPECT_EQ(p.happiness, 29);
    EXPECT_TRUE(p.sulking);
    EXPECT_EQ(p.state, PetState::gliding);
    ASSERT_TRUE(p.bubble);
    EXPECT_EQ(drawn_colour(4, 2), QColor(QString::fromStdString(SULK_COLORS.at('o')))) << "repainted in sulk colours";

    // It glides to the bottom-left corner and stays there: no wandering while sulking.
    ticks(400);
    EXPECT_EQ(p.state, PetState::idle);
    EXPECT_EQ(p.x, 6);
    EXPECT_EQ(p.y, p.monitor().ground() - 56);
    p.next_wander = 0;
    ticks(5);
    EXPECT_EQ(p.state, PetState::idle);
}

TEST_F(TickTest, NoSulkingWhileBusyAndHappinessFloorsAtZero)
{
    Pet& p = pet();
    root().nags.next_nag = 1e18;
    p.happiness = 1;
    desktop.idle = 700; // the user is away: the pet sleeps on
    p.state = PetState::sleeping;
    for (int i = 0; i < 3; ++i) {
        clock.advance(61);
        root().tick();
    }
    EXPECT_EQ(p.happiness, 0);
    EXPECT_FALSE(p.sulking) << "a sleeping pet does not start sulking";
    p.state = PetState::idle;
    clock.advance(61);
    root().tick();
    EXPECT_TRUE(p.sulking) << "the first later drop that finds it idle";
}

TEST_F(TickTest, QueueIsDrainedInOrderAndDroppedWhileAsleep)
{
    Pet& p = still_pet();
    p.q->say("first");
    p.q->say("second");
    ticks(1);
    EXPECT_TRUE(p.q->empty());
    EXPECT_EQ(p.state, PetState::waving);
    ASSERT_TRUE(p.bubble);
    EXPECT_EQ(p.bubble->text(), "second") << "each new bubble replaces the one before";
    const double until = p.bubble_until;

    desktop.idle = 700; // the user is away: the pet sleeps on, not yet snoring
    root().watcher.next_zzz = 1e18;
    for (PetState state : {PetState::sleeping, PetState::napping, PetState::playing}) {
        p.state = state;
        p.q->say("lost");
        ticks(1);
        EXPECT_TRUE(p.q->empty());
        EXPECT_EQ(p.bubble_until, until) << state_name(state) << ": the message is dropped, not kept";
    }
}

// A line, a greeting or a click in mid-air makes the pet wave; it goes on falling while it waves
// and lands softly, never left hanging in the air.
TEST_F(TickTest, APetWavingInMidAirKeepsFallingAndLands)
{
    Pet& p = still_pet();
    p.y = p.monitor().ground() - 56 - 160;
    p.fall(4, -20); // a hop
    ticks(3);
    p.q->say("hello");
    ticks(1);
    EXPECT_EQ(p.state, PetState::waving);
    rng.strict = false; // landing draws the next wander
    for (int i = 0; i < 62 && !p.support.is_ground(); ++i)
        ticks(1);
    EXPECT_TRUE(p.support.is_ground()) << "on the ground within 2.5 s of the line";
    EXPECT_EQ(p.y, p.monitor().ground() - 56);
    EXPECT_EQ(p.root->pos().y(), p.monitor().ground() - 56);
    EXPECT_EQ(p.state, PetState::waving) << "the wave was not cut short by the landing";
    ticks(60);
    EXPECT_EQ(p.state, PetState::idle);
    EXPECT_EQ(p.y, p.monitor().ground() - 56);
}

TEST_F(TickTest, NagTimerRearmsAlwaysButNagsOnlyWhenFree)
{
    Pet& p = pet();
    p.next_wander = 1e18;
    p.state = PetState::playing;
    clock.set(root().nags.next_nag + 0.01);
    rng.reals = {100}; // the next nag 100 s later
    root().tick();
    EXPECT_FALSE(p.bubble) << "no nag while playing";
    EXPECT_DOUBLE_EQ(root().nags.next_nag, clock.now() + 100);

    p.state = PetState::idle;
    clock.set(root().nags.next_nag + 0.01);
    rng.reals = {60};
    rng.integers = {10};
    root().tick();
    EXPECT_EQ(p.state, PetState::waving);
    ASSERT_TRUE(p.bubble);
}

TEST_F(TickTest, BubbleExpiresAfterItsTime)
{
    Pet& p = still_pet();
    p.say(std::string(100, 'a'));
    EXPECT_DOUBLE_EQ(p.bubble_until, clock.now() + 7.0);
    p.say("short");
    EXPECT_DOUBLE_EQ(p.bubble_until, clock.now() + 3.0) << "counted from the second say";
    p.say("🦀🦀🦀🦀🦀🦀🦀🦀🦀🦀🦀🦀🦀🦀🦀🦀🦀🦀🦀🦀🦀🦀🦀🦀🦀🦀🦀"
          "🦀🦀🦀🦀🦀🦀🦀🦀🦀🦀🦀🦀🦀🦀🦀🦀🦀🦀🦀🦀🦀🦀🦀");
    EXPECT_DOUBLE_EQ(p.bubble_until, clock.now() + 3.5) << "characters, not bytes";
    clock.advance(3.5);
    root().tick();
    EXPECT_TRUE(p.bubble) << "not yet: the deadline must have passed";
    clock.advance(0.01);
    root().tick();
    EXPECT_FALSE(p.bubble);
}

TEST_F(TickTest, HalfTheNagsGoToTheAiWhenTheBrainIsOn)
{
    Pet& p = pet();
    p.next_wander = 1e18;
    p.opt_brain = true;
    root().brain.next_brain = root().brain.next_help = 1e18;
    desktop.title = "main.cpp - editor";

    clock.set(root().nags.next_nag + 0.01);
    rng.reals = {100, 0.49}; // the next deadline, then the coin: the AI
    root().tick();
    EXPECT_EQ(p.state, PetState::idle) << "the AI answers later, through the queue";
    EXPECT_EQ(workers.size(), 1u) << "one request started";

    clock.set(root().nags.next_nag + 0.01);
    rng.reals = {100, 0.5}; // the coin: a line from the table
    root().tick();
    EXPECT_EQ(p.state, PetState::waving);
    EXPECT_EQ(workers.size(), 1u);
}
