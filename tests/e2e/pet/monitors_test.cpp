// Two monitors on one X server, 1920x1080 and 1280x1024 on its right, tops aligned. As the two
// Xinerama screens of an Xephyr nested in the test's display, the root window is 3200 wide while
// the server's one RandR monitor covers only the first screen, so the toolkit sees one screen and
// the second comes from the Xinerama heads: the pet starts on the first, is carried onto the
// second and stands on that one's own ground line, and walks back across the edge where they
// meet, falling onto the first one's lower ground. As two RandR monitors of an Xvfb, the toolkit
// sees both, and the second goes away under the pet and comes back.

#include "core/crab_size.h"
#include "core/sprites.h"
#include "carry.h"
#include "pet_process.h"

// After every other header: X11 defines None, Bool, Status and more.
#include <X11/Xlib.h>

using namespace std::chrono_literals;

namespace {

constexpr int FIRST_GROUND_Y = 1080 - 80 - CrabSize().height();  // the window's top on the first monitor's ground
constexpr int SECOND_GROUND_Y = 1024 - 80 - CrabSize().height(); // and on the second's
constexpr int EDGE = 1920;

} // namespace

class MonitorsTest : public xdesk::XDesktopTest { };

TEST_F(MonitorsTest, ThePetIsCarriedOntoTheSecondMonitorAndWalksBackAcrossTheEdge)
{
    e2e::OwnXServer server("Xephyr", {"+xinerama", "-screen", "1920x1080", "-screen", "1280x1024"});
    ASSERT_TRUE(server.ok());
    e2e::ignore_x_errors();
    Display* d = XOpenDisplay(server.display().c_str());
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(DisplayWidth(d, DefaultScreen(d)), 3200) << "two screens side by side";
    e2e::PetProcess pet;
    pet.start("unix:path=/nonexistent", server.display());
    std::optional<e2e::Window> at;

    // It starts at the bottom centre of the primary monitor.
    ASSERT_TRUE(e2e::eventually(30s, [&] { return (at = e2e::main_window(d)).has_value(); }));
    EXPECT_EQ(at->rect.x, 1920 / 2);
    EXPECT_EQ(at->rect.y, FIRST_GROUND_Y);

    // Carried onto the second monitor, held still a moment (a drop, not a throw), and let go:
    // it falls onto the second monitor's own ground line and stays on that monitor.
    ASSERT_TRUE(e2e::eventually(30s, [&] { return (at = e2e::main_window(d)) && at->rect.y == FIRST_GROUND_Y; }))
        << e2e::place(at);
    ASSERT_TRUE(e2e::carry(server.display(), d, 2600, 300)) << e2e::place(e2e::main_window(d));
    EXPECT_TRUE(e2e::eventually(20s, [&] {
        return (at = e2e::main_window(d)) && at->rect.y == SECOND_GROUND_Y
            && at->rect.x + CrabSize().width() / 2 >= EDGE;
    })) << e2e::place(at);

    // Its wanders take it along the ground, across the edge onto the first monitor, where it
    // drops onto that monitor's lower ground. (A walk's end is random: a generous deadline.)
    EXPECT_TRUE(e2e::eventually(300s, [&] {
        return (at = e2e::main_window(d)) && at->rect.y == FIRST_GROUND_Y && at->rect.x + CrabSize().width() / 2 < EDGE;
    })) << e2e::place(at);
    XCloseDisplay(d);
}

// Two RandR monitors of an Xvfb (xrandr --setmonitor), 1920x1080 and 1280x1024 on its right, as
// the toolkit sees them: the second goes away while the pet stands on it and comes back.
TEST_F(MonitorsTest, AMonitorGoingAwayTakesThePetToTheOtherOneAndOneAddedIsWalkable)
{
    e2e::OwnXServer server("Xvfb", {"-screen", "0", "3200x1080x24", "-noreset"}); // kept between clients
    ASSERT_TRUE(server.ok());
    const auto xrandr = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"xrandr", "-d", server.display()});
        xdesk::capture(args);
    };
    const std::vector<std::string> second{"--setmonitor", "second", "1280/338x1024/271+1920+0", "none"};
    xrandr({"--setmonitor", "first", "1920/508x1080/286+0+0", "screen"});
    xrandr(second);
    ASSERT_NE(xdesk::capture({"xrandr", "-d", server.display(), "--listmonitors"}).find("Monitors: 2"),
              std::string::npos);
    e2e::ignore_x_errors();
    Display* d = XOpenDisplay(server.display().c_str());
    ASSERT_NE(d, nullptr);
    e2e::PetProcess pet;
    pet.start("unix:path=/nonexistent", server.display());
    std::optional<e2e::Window> at;
    ASSERT_TRUE(e2e::eventually(30s, [&] { return (at = e2e::main_window(d)) && at->rect.y == FIRST_GROUND_Y; }))
        << e2e::place(at);
    EXPECT_EQ(at->rect.x, 1920 / 2);
    const auto on_second = [&] {
        return (at = e2e::main_window(d)) && at->rect.y == SECOND_GROUND_Y && at->rect.x >= EDGE;
    };
    ASSERT_TRUE(e2e::carry(server.display(), d, 2600, 300)) << e2e::place(e2e::main_window(d));
    ASSERT_TRUE(e2e::eventually(20s, on_second)) << e2e::place(at);

    // The monitor it stands on goes away: it is on the first one's ground.
    xrandr({"--delmonitor", "second"});
    EXPECT_TRUE(e2e::eventually(20s, [&] {
        return (at = e2e::main_window(d)) && at->rect.y == FIRST_GROUND_Y && at->rect.x + CrabSize().width() <= EDGE;
    })) << e2e::place(at);

    // It comes back, and the pet can be set down on it again.
    xrandr(second);
    ASSERT_TRUE(e2e::eventually(30s, [&] { return (at = e2e::main_window(d)) && at->rect.y == FIRST_GROUND_Y; }))
        << e2e::place(at);
    ASSERT_TRUE(e2e::carry(server.display(), d, 2600, 300)) << e2e::place(e2e::main_window(d));
    EXPECT_TRUE(e2e::eventually(20s, on_second)) << e2e::place(at);
    XCloseDisplay(d);
}
