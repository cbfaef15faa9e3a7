// The pet on two monitors: a 1920x1080 one (the toolkit's screen) and, on its right, a 1280x1024
// one that only the desktop's heads know of, tops aligned. Grounds at 1000 and 944.
#include "app/bubble.h"
#include "pet_fixture.h"

namespace {

const Monitor LEFT{0, 0, 1920, 1080};
const Monitor RIGHT{1920, 0, 1280, 1024};
constexpr int LEFT_GROUND_Y = 1000 - 56;
constexpr int RIGHT_GROUND_Y = 944 - 56;

} // namespace

class MonitorsTest : public PetTest {
protected:
    // The pet on the two monitors, standing still on the right one's ground at x.
    Pet& on_the_right(double x)
    {
        desktop.heads = {LEFT, RIGHT};
        Pet& p = still_pet();
        EXPECT_EQ(p.screens.monitors(), (std::vector{LEFT, RIGHT}));
        p.x = x;
        p.y = RIGHT_GROUND_Y;
        p.support = Support::ground();
        return p;
    }
    // Ticks until the pet is idle again (at most 40 s of ticks).
    void until_idle(Pet& p)
    {
        for (int i = 0; i < 1000 && p.state != PetState::idle; ++i)
            ticks(1);
        ASSERT_EQ(p.state, PetState::idle);
    }
};

TEST_F(MonitorsTest, ItStartsAtTheBottomCentreOfThePrimaryMonitor)
{
    desktop.heads = {RIGHT, LEFT}; // the heads' order does not make the primary
    Pet& p = pet();
    EXPECT_EQ(p.screens.primary(), LEFT);
    EXPECT_EQ(p.x, 960);
    EXPECT_EQ(p.y, LEFT_GROUND_Y);
}

TEST_F(MonitorsTest, LetGoOverTheSecondMonitorItLandsOnThatMonitorsGround)
{
    Pet& p = on_the_right(2500);
    p.y = 300;
    p.fall();
    until_idle(p);
    EXPECT_EQ(p.x, 2500);
    EXPECT_EQ(p.y, RIGHT_GROUND_Y);
    EXPECT_EQ(p.support, Support::ground());

    // Thrown at the far wall, the outer edge of the whole layout, it bounces off it.
    p.fall(40, -20);
    for (int i = 0; i < 40 && p.vx > 0; ++i)
        ticks(1);
    EXPECT_EQ(p.x, 3200 - 72);
    EXPECT_LT(p.vx, 0);
}

TEST_F(MonitorsTest, WalkingOffTheHigherGroundItFallsOntoTheLowerOne)
{
    Pet& p = on_the_right(1950);
    p.target_x = 1700;
    p.state = PetState::walking;
    bool fell = false;
    for (int i = 0; i < 250 && !(fell && p.state == PetState::idle); ++i) {
        ticks(1);
        fell = fell || p.state == PetState::air;
        if (p.state == PetState::walking) {
            EXPECT_EQ(p.y, RIGHT_GROUND_Y) << "it walks along the right ground while over it";
        }
    }
    EXPECT_TRUE(fell);
    EXPECT_LT(p.x + 36, 1920);
    EXPECT_EQ(p.y, LEFT_GROUND_Y);
    EXPECT_EQ(p.support, Support::ground());
}

TEST_F(MonitorsTest, TheHigherGroundIsAStepThatAWalkStopsAtAndAHopTakes)
{
    desktop.heads = {LEFT, RIGHT};
    Pet& p = still_pet();
    p.x = 500;
    // A walk's end is drawn between the left wall and the step: scripted beyond it, the draw fails.
    rng.reals = {0.5};
    rng.integers = {1920 - 71};
    EXPECT_ANY_THROW(root().motion.start_wander());
    rng.reals = {0.5, 12}; // a walk, and the wait after it
    rng.integers = {1920 - 72};
    root().motion.start_wander();
    until_idle(p);
    EXPECT_EQ(p.x, 1920 - 72);
    EXPECT_EQ(p.y, LEFT_GROUND_Y) << "on its own ground, at the foot of the step";

    // A hop up and to the right comes down on the right monitor's own ground.
    rng.reals = {12}; // the wait after it lands
    p.fall(6, -18);
    until_idle(p);
    EXPECT_GE(p.x + 36, 1920);
    EXPECT_EQ(p.y, RIGHT_GROUND_Y);
    EXPECT_EQ(p.support, Support::ground());
}

TEST_F(MonitorsTest, ABubbleStaysOnThePetsMonitor)
{
    Pet& p = on_the_right(1930);
    p.say("Hello from over here, on the second monitor of two.");
    ASSERT_TRUE(p.bubble);
    EXPECT_GE(p.bubble->x(), 1920);
    p.x = 1920 - 72 - 10; // just left of the edge: the bubble goes left rather than straddle
    p.y = LEFT_GROUND_Y;
    p.move_bubble();
    EXPECT_LE(p.bubble->x() + p.bubble->width(), 1920);
}

TEST_F(MonitorsTest, AMonitorGoingAwayTakesThePetToTheNearestOneAndOneAddedIsWalkable)
{
    Pet& p = on_the_right(2900);
    p.say("still visible?");
    p.fit_screens(ScreenLayout({LEFT}));
    EXPECT_EQ(p.root->pos(), QPoint(1920 - 72, LEFT_GROUND_Y));
    ASSERT_TRUE(p.bubble);
    EXPECT_LE(p.bubble->x() + p.bubble->width(), 1920);

    // A pet gliding to the gone monitor ends on the one left.
    p.glide(2500, 400, nullptr);
    p.fit_screens(ScreenLayout({LEFT}));
    EXPECT_EQ(p.glide_target, (std::pair<double, double>(1920 - 72, 400)));

    const Monitor right_as_tall{1920, 0, 1280, 1080}; // its ground level with the left one's
    p.fit_screens(ScreenLayout({LEFT, right_as_tall}));
    p.state = PetState::idle;
    rng.reals = {0.5};
    rng.integers = {3000};
    root().motion.start_wander();
    EXPECT_EQ(p.target_x, 3000);
}
