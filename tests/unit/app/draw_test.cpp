#include "app/bubble.h"
#include "app/picture_window.h"
#include "pet_fixture.h"

class DrawTest : public PetTest { };

TEST_F(DrawTest, RepaintsOnlyWhenThePictureChanges)
{
    Pet& p = pet(); // the constructor draws IDLE
    const auto before = p.root->repaints();
    p.draw(IDLE);
    EXPECT_EQ(p.root->repaints(), before) << "same key twice repaints once";
    p.draw(WALK2);
    EXPECT_EQ(p.root->repaints(), before + 1) << "WALK2 after IDLE repaints although rows 0-8 match";
    p.last_drawn.reset();
    p.draw(WALK2);
    EXPECT_EQ(p.root->repaints(), before + 2) << "a forced repaint";
}

TEST_F(DrawTest, CrownFromTwentyFiveCommitsAndSulkColours)
{
    Pet& p = pet();
    p.st["commits"] = 24;
    p.draw(WALK1);
    // The window's background: a dark colour under X11 (the shape cuts it away), transparent
    // where the system blends windows.
    const QColor background = drawn_colour(0, 0);
    EXPECT_EQ(drawn_colour(4, 1), background) << "no crown at 24";
    p.st["commits"] = 25;
    p.draw(WALK1);
    EXPECT_EQ(drawn_colour(4, 1), QColor(QString::fromStdString(GOLD))) << "crown at 25";
    EXPECT_EQ(drawn_colour(4, 2), QColor(QString::fromStdString(BODY)));
    p.sulking = true;
    p.draw(WALK1);
    EXPECT_EQ(drawn_colour(4, 1), QColor("#b5a878")) << "a sulking crowned pet";
    EXPECT_EQ(drawn_colour(4, 2), QColor("#9a8a83"));
    EXPECT_EQ(drawn_colour(5, 6), QColor("#4a4a48")) << "sulking eyes";
}

TEST_F(DrawTest, PlacesAtTheBottomCentre)
{
    Pet& p = pet();
    EXPECT_EQ(p.x, p.monitor().width / 2);
    EXPECT_EQ(p.y, p.monitor().ground() - 56);
    EXPECT_EQ(p.root->geometry(), QRect(p.monitor().width / 2, p.monitor().ground() - 56, 72, 56));
    p.x = 10.9;
    p.y = -3.7;
    p.place();
    EXPECT_EQ(p.root->pos(), QPoint(10, -3)) << "truncated toward zero";
}

// The screen shrinks under the pet (1920x1080 to 1024x768) and grows back.
TEST_F(DrawTest, ThePetFollowsTheScreensSize)
{
    Pet& p = still_pet();
    struct Case {
        const char* what;
        double x, y;
        Support support;
        QPoint kept; // on the 1024x768 screen
    } cases[] = {
        {"on the ground in the middle", 960, 944, Support::ground(), {952, 632}},
        {"on the ground at the left", 100, 944, Support::ground(), {100, 632}},
        {"on a window top low down", 500, 700, Support::on({400, 900, 756}), {500, 632}},
        {"on a window top up high", 500, 100, Support::on({400, 900, 156}), {500, 100}},
        {"in the air far right", 1800, 300, Support::none(), {952, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.fit_screens(ScreenLayout({{0, 0, 1920, 1080}}));
        p.x = c.x, p.y = c.y, p.support = c.support;
        p.target_x = 1500;
        p.say("still visible?");
        p.fit_screens(ScreenLayout({{0, 0, 1024, 768}}));
        EXPECT_EQ(p.monitor().width, 1024);
        EXPECT_EQ(p.monitor().ground(), 688);
        EXPECT_EQ(p.root->pos(), c.kept);
        EXPECT_EQ(p.target_x, 952) << "the walk ends on the screen";
        ASSERT_TRUE(p.bubble);
        EXPECT_LE(p.bubble->x() + p.bubble->width(), 1024);
    }
    p.x = 500, p.support = Support::ground();
    p.fit_screens(ScreenLayout({{0, 0, 1920, 1080}}));
    EXPECT_EQ(p.root->pos(), QPoint(500, 944)) << "back on the big screen's ground line";
}
