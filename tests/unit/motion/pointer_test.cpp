#include <QCursor>

#include "app/bubble.h"
#include "core/lines.h"
#include "pet_fixture.h"

class PointerTest : public PetTest {
protected:
    // A press, then drag samples (t, x, y) as the motions would have left them, then a release.
    void drag(Pinchlet& p, std::vector<Sample> samples)
    {
        p.on_press({10, 10});
        for (const Sample& s : samples) {
            p.dragged = true;
            p.x = s.x;
            p.y = s.y;
            p.drag_trail.push_back(s);
        }
        p.on_release();
    }
    std::string bubble_text(Pinchlet& p) { return p.bubble ? p.bubble->text().toStdString() : ""; }
};

TEST_F(PointerTest, ClicksPleaseThePet)
{
    Pinchlet& p = still_pet();
    struct Case {
        int happiness;
        bool sulking;
        const char* state;
        int after;
        bool still_sulking;
        bool reconciled;
    };
    const Case cases[] = {
        {90, false, "idle", 100, false, false},   {25, true, "idle", 40, true, false},
        {30, true, "idle", 45, false, true},      {50, false, "sleeping", 65, false, false},
        {50, false, "napping", 50, false, false}, // a napping pet ignores clicks
    };
    for (const Case& c : cases) {
        p.close_bubble();
        p.happiness = c.happiness;
        p.sulking = c.sulking;
        p.state = c.state;
        p.on_press({5, 5});
        p.on_release();
        SCOPED_TRACE(c.happiness);
        EXPECT_EQ(p.happiness, c.after);
        EXPECT_EQ(p.sulking, c.still_sulking);
        if (std::string(c.state) == "napping") {
            EXPECT_EQ(p.state, "napping");
            EXPECT_FALSE(p.bubble);
        } else if (c.reconciled) {
            EXPECT_EQ(bubble_text(p), "Okay... okay. We're good again. 🦀");
            EXPECT_FALSE(p.last_drawn);
        } else {
            EXPECT_EQ(p.state, "waving");
            EXPECT_NE(std::find(CLICK_LINES.begin(), CLICK_LINES.end(), bubble_text(p)), CLICK_LINES.end());
        }
    }
}

TEST_F(PointerTest, ThrowDropAndSingleMotion)
{
    Pinchlet& p = still_pet();
    drag(p, {{0, 100, 100}, {0.05, 120, 100}, {0.1, 200, 100}});
    EXPECT_EQ(p.state, "air") << "100 px in 0.1 s throws";
    EXPECT_EQ(p.vx, 40);
    EXPECT_TRUE(p.thrown);

    drag(p, {{0, 100, 100}, {0.2, 125, 100}});
    EXPECT_EQ(p.state, "air") << "too slow to throw: dropped in mid-air, it falls at rest";
    EXPECT_EQ(p.vx, 0);
    EXPECT_FALSE(p.thrown);

    drag(p, {{0, 100, 100}});
    EXPECT_EQ(p.vx, 0) << "a single motion never throws";

    drag(p, {{0, 100, p.sh - 58.0}});
    EXPECT_EQ(p.state, "idle") << "within 2 px of the ground stands there";
    EXPECT_TRUE(p.support.is_ground());
    EXPECT_EQ(p.y, p.sh - 58);

    drag(p, {{0, 100, p.sh - 59.0}});
    EXPECT_EQ(p.state, "air") << "3 px above falls the rest";

    p.opt_gravity = false;
    drag(p, {{0, 100, 100}, {0.1, 300, 100}});
    EXPECT_EQ(p.state, "idle") << "with gravity off a drag never throws";
    EXPECT_TRUE(p.support.is_nothing());
}

TEST_F(PointerTest, HardLandingAfterAThrowDazes)
{
    Pinchlet& p = still_pet();
    drag(p, {{0, 300, 100}, {0.1, 300, 300}}); // straight down at 40 px per tick
    ASSERT_EQ(p.state, "air");
    for (int i = 0; i < 50 && p.state == "air"; ++i)
        ticks(1);
    EXPECT_EQ(p.state, "dazed");
    EXPECT_EQ(bubble_text(p), "x_x ... the BETRAYAL.");
    EXPECT_TRUE(p.support.is_ground());
    EXPECT_EQ(p.y, p.sh - 56);
    ticks(46); // 1.8 s
    EXPECT_EQ(p.state, "idle");

    // A hop that lands just as hard only bounces.
    p.y = p.sh - 56 - 200;
    p.fall(0, 0);
    for (int i = 0; i < 50 && p.state == "air" && p.vy >= 0; ++i)
        ticks(1);
    EXPECT_EQ(p.state, "air");
    EXPECT_LT(p.vy, 0) << "bounced";
}

TEST_F(PointerTest, DraggingFollowsThePointer)
{
    Pinchlet& p = still_pet();
    p.state = "walking";
    p.target_x = 10;
    p.on_press({20, 30});
    QCursor::setPos(400, 300);
    p.on_drag();
    EXPECT_EQ(p.state, "idle");
    EXPECT_FALSE(p.target_x);
    EXPECT_EQ(p.x, QCursor::pos().x() - 20);
    EXPECT_EQ(p.y, QCursor::pos().y() - 30);
    for (int i = 0; i < 8; ++i)
        p.on_drag();
    EXPECT_EQ(p.drag_trail.size(), 6u);
}
