#include <gtest/gtest.h>

#include "core/screen_layout.h"

namespace {

// A 1920x1080 monitor with a 1280x1024 one on its right, tops aligned (as Xinerama lays out
// two screens): grounds at 1000 and 944.
const Monitor LEFT{0, 0, 1920, 1080};
const Monitor RIGHT{1920, 0, 1280, 1024};
// A small monitor on the right whose top is below the left one's ground: no crab fits on both.
const Monitor LOW_RIGHT{1920, 700, 800, 600};
// One monitor above another.
const Monitor UPPER{0, 0, 1280, 1024};
const Monitor LOWER{0, 1024, 1280, 1024};

} // namespace

TEST(ScreenLayoutTest, OneMonitorAnswersEveryQuestionWithItself)
{
    const ScreenLayout one({{0, 0, 1024, 768}});
    EXPECT_TRUE(one.single());
    EXPECT_EQ(one.left_wall(), 0);
    EXPECT_EQ(one.right_wall(), 1024);
    for (const auto& [x, y] : {std::pair{500.0, 500.0}, {-300.0, 2000.0}, {5000.0, -5.0}}) {
        EXPECT_EQ(one.at(x, y), one.primary());
        EXPECT_EQ(one.ground_under(x, y), 688);
        EXPECT_EQ(one.ceiling_over(x), 0);
        EXPECT_EQ(one.stretch(x, y - 56, y), (std::pair{0, 1024}));
    }
}

TEST(ScreenLayoutTest, MonitorsOfNoSizeAndRepeatsAreLeftOut)
{
    // A mirrored output repeats its monitor; a switched-off one has no size.
    const ScreenLayout mirrored({{0, 0, 0, 0}, LEFT, LEFT, RIGHT}, 3);
    EXPECT_EQ(mirrored.monitors(), (std::vector{LEFT, RIGHT}));
    EXPECT_EQ(mirrored.primary(), RIGHT);
    EXPECT_EQ(ScreenLayout({LEFT, LEFT}, 1).primary(), LEFT);
    EXPECT_EQ(ScreenLayout({RIGHT}, 7).primary(), RIGHT) << "a primary beyond the list";
    // Nothing known yet: one monitor of no size, and the questions still have answers.
    const ScreenLayout none;
    EXPECT_EQ(none.monitors().size(), 1u);
    EXPECT_EQ(none.ground_under(10, 10), -GROUND_ABOVE_BOTTOM);
}

TEST(ScreenLayoutTest, WallsAreTheOuterEdgesOfTheWholeLayout)
{
    const ScreenLayout two({RIGHT, LEFT});
    EXPECT_EQ(two.left_wall(), 0);
    EXPECT_EQ(two.right_wall(), 3200);
    EXPECT_EQ(ScreenLayout({{-1280, 200, 1280, 1024}, LEFT}).left_wall(), -1280);
}

TEST(ScreenLayoutTest, APointIsOnTheMonitorThatHoldsItElseTheNearest)
{
    const ScreenLayout two({LEFT, RIGHT});
    const struct {
        double x, y;
        Monitor on;
    } cases[] = {
        {100, 100, LEFT},    {1919, 1079, LEFT}, {1920, 0, RIGHT},
        {3199, 1023, RIGHT}, {1930, 1070, LEFT}, // just below the right monitor, beside the left one's bottom
        {2500, 1200, RIGHT},                     // further below the right one than beside the left one
        {-50, 500, LEFT},    {4000, 500, RIGHT}, {2500, -40, RIGHT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(two.at(c.x, c.y), c.on) << c.x << "," << c.y;
}

TEST(ScreenLayoutTest, EachMonitorHasItsOwnGroundAndTheFeetMeetTheNextOneBelowThem)
{
    const struct {
        std::vector<Monitor> layout;
        double cx, bottom;
        int ground, ceiling;
    } cases[] = {
        {{LEFT, RIGHT}, 500, 300, 1000, 0},
        {{LEFT, RIGHT}, 2500, 300, 944, 0},
        {{LEFT, RIGHT}, 1919.9, 944, 1000, 0}, // walked off the higher ground: 56 px to fall
        {{LEFT, RIGHT}, 1920, 1000, 944, 0},   // below the right ground: it is the one met
        {{LEFT, RIGHT}, -100, 300, 1000, 0},   // beyond a wall: the nearest column
        {{LEFT, RIGHT}, 3300, 300, 944, 0},
        {{LEFT, LOW_RIGHT}, 2000, 500, 1220, 700},
        {{UPPER, LOWER}, 600, 300, 944, 0},                // on the upper monitor
        {{UPPER, LOWER}, 600, 944, 944, 0},                // standing on its ground
        {{UPPER, LOWER}, 600, 990, 1968, 0},               // in its bottom strip: down to the lower ground
        {{UPPER, LOWER}, 600, 3000, 1968, 0},              // below everything: the lowest ground
        {{LEFT, {2000, 0, 800, 600}}, 1950, 300, 1000, 0}, // in a gap: the nearest column
        {{LEFT, {2000, 0, 800, 600}}, 1970, 300, 520, 0},
    };
    for (const auto& c : cases) {
        const ScreenLayout layout(c.layout);
        EXPECT_EQ(layout.ground_under(c.cx, c.bottom), c.ground) << c.cx << "," << c.bottom;
        EXPECT_EQ(layout.ceiling_over(c.cx), c.ceiling) << c.cx;
    }
}

TEST(ScreenLayoutTest, AWalkGoesOnAcrossMonitorsThatMeetAndHoldTheCrab)
{
    const struct {
        std::vector<Monitor> layout;
        double cx, top, bottom;
        std::pair<int, int> stretch;
    } cases[] = {
        {{LEFT, RIGHT}, 500, 944, 1000, {0, 1920}}, // the right ground is 56 px up: a step, not walked up
        {{LEFT, RIGHT}, 500, 800, 856, {0, 3200}},  // on a window top above both grounds
        {{LEFT, RIGHT}, 2500, 888, 944, {0, 3200}}, // on to the left, down to its lower ground
        {{RIGHT, LEFT}, 2500, 888, 944, {0, 3200}}, // whatever the order of the list
        {{LEFT, LOW_RIGHT}, 500, 944, 1000, {0, 2720}},
        {{LEFT, LOW_RIGHT}, 500, 100, 156, {0, 1920}}, // high up: the small monitor is a wall
        {{LEFT, LOW_RIGHT}, 2000, 1164, 1220, {1920, 2720}},
        {{LEFT, {2000, 0, 800, 1080}}, 500, 944, 1000, {0, 1920}}, // a gap between them is a wall
        {{{0, 0, 1000, 1080}, {1000, 0, 1000, 1080}, {2000, 0, 1000, 1080}}, 2500, 944, 1000, {0, 3000}},
        {{UPPER, LOWER}, 600, 888, 944, {0, 1280}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenLayout(c.layout).stretch(c.cx, c.top, c.bottom), c.stretch) << c.cx << "," << c.top;
}

TEST(ScreenLayoutTest, ServerHeadsServeWhereTheScreensDoNotReach)
{
    const Monitor whole_root{0, 0, 3200, 1080};
    const struct {
        const char* what;
        std::vector<Monitor> screens;
        std::size_t primary;
        std::vector<Monitor> heads;
        std::vector<Monitor> chosen;
        Monitor primary_chosen;
    } cases[] = {
        {"no heads", {LEFT}, 0, {}, {LEFT}, LEFT},
        {"the heads are the screens", {LEFT, RIGHT}, 1, {LEFT, RIGHT}, {LEFT, RIGHT}, RIGHT},
        {"one screen over two heads", {LEFT}, 0, {LEFT, RIGHT}, {LEFT, RIGHT}, LEFT},
        {"the primary screen is on the second head", {RIGHT}, 0, {LEFT, RIGHT}, {LEFT, RIGHT}, RIGHT},
        {"a screen that spans both heads", {whole_root}, 0, {LEFT, RIGHT}, {whole_root}, whole_root},
    };
    for (const auto& c : cases) {
        const ScreenLayout layout = choose_layout(c.screens, c.primary, c.heads);
        EXPECT_EQ(layout.monitors(), c.chosen) << c.what;
        EXPECT_EQ(layout.primary(), c.primary_chosen) << c.what;
    }
}
