#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "platform/desktop.h"
#include "core/utf8_text.h"
#include "platform/x11/tool_desktop.h"
#include "x_desktop.h"

namespace {

using xdesk::XTerm;

enum class Way { direct, tools };

bool has(const std::vector<Platform>& platforms, const Platform& p)
{
    return std::find(platforms.begin(), platforms.end(), p) != platforms.end();
}

// The window top the pet should find on an xterm: its frame's top edge, 8 px in at both sides.
Platform frame_top(const XTerm& term)
{
    xdesk::Rect f = term.frame();
    return {f.x + 8, f.x + f.width - 8, f.y};
}

class DirectQueries : public xdesk::XDesktopTest {
protected:
    void SetUp() override
    {
        XDesktopTest::SetUp();
        if (IsSkipped())
            return;
        desktop = make_desktop();
        ASSERT_EQ(dynamic_cast<ToolDesktop*>(desktop.get()), nullptr) << "the X libraries did not load";
    }
    std::unique_ptr<Desktop> desktop;
};

TEST_F(DirectQueries, AWindowGivesTheTopOfItsFrame)
{
    XTerm term("surf board", 200, 300);
    ASSERT_TRUE(term.ok());
    EXPECT_EQ(term.frame().y, 300);
    EXPECT_TRUE(has(desktop->window_platforms(), frame_top(term)));
}

TEST_F(DirectQueries, MinimisedWindowsAndWindowsOnOtherDesktopsGiveNone)
{
    XTerm shown("shown", 100, 200), minimised("minimised", 700, 200), away("away", 1200, 200);
    ASSERT_TRUE(shown.ok() && minimised.ok() && away.ok());
    Platform tops[] = {frame_top(shown), frame_top(minimised), frame_top(away)};
    minimised.minimise();
    away.to_desktop(1);
    auto platforms = desktop->window_platforms();
    EXPECT_TRUE(has(platforms, tops[0]));
    EXPECT_FALSE(has(platforms, tops[1]));
    EXPECT_FALSE(has(platforms, tops[2]));
}

TEST_F(DirectQueries, ExcludedTitlesGiveNone)
{
    XTerm settings("System SETTINGS", 300, 500);
    ASSERT_TRUE(settings.ok());
    EXPECT_FALSE(has(desktop->window_platforms(), frame_top(settings)));
}

TEST_F(DirectQueries, TitlesReadBackInEveryEncoding)
{
    XTerm compound("Grüße – 日本", 100, 600); // xterm writes WM_NAME as COMPOUND_TEXT
    ASSERT_TRUE(compound.ok());
    compound.activate();
    EXPECT_EQ(desktop->foreground_title(), "Grüße – 日本");

    compound.set_utf8_property("_NET_WM_NAME", "Ünïcödé 🦀 title");
    EXPECT_EQ(desktop->foreground_title(), "Ünïcödé 🦀 title");

    compound.set_utf8_property("_NET_WM_NAME", "x\xFF\xFE broken");
    std::string broken = desktop->foreground_title();
    EXPECT_TRUE(is_valid_utf8(broken));
    EXPECT_EQ(broken, "x\xEF\xBF\xBD\xEF\xBF\xBD broken");
}

TEST_F(DirectQueries, AVeryLongTitleIsReadWhole)
{
    const std::string title(10000, 'w');
    XTerm term(title, 400, 250);
    ASSERT_TRUE(term.ok());
    term.activate();
    EXPECT_EQ(desktop->foreground_title(), title);
    EXPECT_TRUE(has(desktop->window_platforms(), frame_top(term)));
}

TEST_F(DirectQueries, WorkFromManyThreadsAtOnce)
{
    XTerm term("busy", 500, 500);
    ASSERT_TRUE(term.ok());
    term.activate();
    std::vector<std::thread> threads;
    std::atomic<int> right{0};
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            for (int k = 0; k < 50; ++k)
                right += desktop->foreground_title() == "busy" && has(desktop->window_platforms(), frame_top(term));
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(right, 200);
}

// The tools' answers: wmctrl reports the client's position moved by the frame extents once
// more, and lists minimised windows too; this is why the direct queries are preferred.
TEST(ToolQueries, WmctrlListsEveryWindowWithItsOwnGeometry)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (DISPLAY is unset)";
    XTerm term("surf board", 200, 300), minimised("minimised", 700, 200);
    ASSERT_TRUE(term.ok() && minimised.ok());
    minimised.minimise();
    auto tops = ToolDesktop().window_platforms();
    xdesk::Rect c = term.client();
    xdesk::FrameExtents e = term.extents();
    EXPECT_TRUE(has(tops, {c.x + e.left + 8, c.x + e.left + c.width - 8, c.y + e.top}));
    EXPECT_EQ(tops.size(), make_desktop()->window_platforms().size() + 1);
}

// What both ways must agree on.
class BothWays : public xdesk::XDesktopTest, public testing::WithParamInterface<Way> {
protected:
    void SetUp() override
    {
        XDesktopTest::SetUp();
        if (IsSkipped())
            return;
        desktop = GetParam() == Way::direct ? make_desktop() : std::make_unique<ToolDesktop>();
    }
    std::unique_ptr<Desktop> desktop;
};

TEST_P(BothWays, IdleTimeGrowsAndResetsOnInput)
{
    xdesk::capture({"xdotool", "mousemove", "10", "10"});
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    EXPECT_GE(desktop->idle_seconds(), 1.0);
    xdesk::capture({"xdotool", "mousemove", "300", "200"});
    EXPECT_LT(desktop->idle_seconds(), 0.5);
}

TEST_P(BothWays, MovesThePointerTruncatingTowardZero)
{
    desktop->set_cursor_pos(123.9, 456.2);
    EXPECT_EQ(xdesk::pointer(), std::make_pair(123, 456));
    desktop->set_cursor_pos(std::nan(""), 5); // ignored
    EXPECT_EQ(xdesk::pointer(), std::make_pair(123, 456));
}

TEST_P(BothWays, ReadsThePlainTitleOfTheFocusedWindow)
{
    XTerm term("Inbox - Mail", 600, 400);
    ASSERT_TRUE(term.ok());
    term.activate();
    EXPECT_EQ(desktop->foreground_title(), "Inbox - Mail");
}

INSTANTIATE_TEST_SUITE_P(X11, BothWays, testing::Values(Way::direct, Way::tools),
                         [](const auto& test_info) { return test_info.param == Way::direct ? "direct" : "tools"; });

} // namespace
