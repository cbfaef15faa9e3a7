// Two monitors on one X server: Xephyr nested in the test's display with two Xinerama screens,
// 1920x1080 and 1280x1024 on its right, tops aligned. The root window is 3200 wide while the
// server's one RandR monitor covers only the first screen, so the toolkit sees one screen and the
// second comes from the Xinerama heads. The pet starts on the first, is carried onto the second
// and stands on that one's own ground line, and walks back across the edge where they meet,
// falling onto the first one's lower ground.
#include <thread>

#include "core/sprites.h"
#include "pet_process.h"

// After every other header: X11 defines None, Bool, Status and more.
#include <X11/Xlib.h>

using namespace std::chrono_literals;

namespace {

constexpr int FIRST_GROUND_Y = 1080 - 80 - SPRITE_H;  // the window's top on the first monitor's ground
constexpr int SECOND_GROUND_Y = 1024 - 80 - SPRITE_H; // and on the second's
constexpr int EDGE = 1920;

// xdotool on the nested server.
void xdotool(const std::string& display, std::vector<std::string> args)
{
    args.insert(args.begin(), {"env", "DISPLAY=" + display, "xdotool"});
    xdesk::capture(args);
}

void pointer_to(const std::string& display, int x, int y)
{
    xdotool(display, {"mousemove", std::to_string(x), std::to_string(y)});
}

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
    const auto where = [&] {
        return "at " + (at ? std::to_string(at->rect.x) + "," + std::to_string(at->rect.y) : "-");
    };

    // It starts at the bottom centre of the primary monitor.
    ASSERT_TRUE(e2e::eventually(10s, [&] { return (at = e2e::main_window(d)).has_value(); }));
    EXPECT_EQ(at->rect.x, 1920 / 2);
    EXPECT_EQ(at->rect.y, FIRST_GROUND_Y);

    // Carried onto the second monitor, held still a moment (a drop, not a throw), and let go:
    // it falls onto the second monitor's own ground line and stays on that monitor.
    const int grip_x = 36, grip_y = 28;
    ASSERT_TRUE(e2e::eventually(10s, [&] { return (at = e2e::main_window(d)) && at->rect.y == FIRST_GROUND_Y; }))
        << where();
    pointer_to(server.display(), at->rect.x + grip_x, at->rect.y + grip_y);
    xdotool(server.display(), {"mousedown", "1"});
    const int to_x = 2600, to_y = 300;
    for (int i = 1; i <= 20; ++i) {
        std::this_thread::sleep_for(20ms);
        pointer_to(server.display(), at->rect.x + grip_x + (to_x - at->rect.x - grip_x) * i / 20,
                   at->rect.y + grip_y + (to_y - at->rect.y - grip_y) * i / 20);
    }
    for (int i = 0; i < 8; ++i) { // the last samples of the drag hardly move
        std::this_thread::sleep_for(30ms);
        pointer_to(server.display(), to_x + i % 2, to_y);
    }
    xdotool(server.display(), {"mouseup", "1"});
    EXPECT_TRUE(e2e::eventually(20s, [&] {
        return (at = e2e::main_window(d)) && at->rect.y == SECOND_GROUND_Y && at->rect.x + SPRITE_W / 2 >= EDGE;
    })) << where();

    // Its wanders take it along the ground, across the edge onto the first monitor, where it
    // drops onto that monitor's lower ground. (A walk's end is random: a generous deadline.)
    EXPECT_TRUE(e2e::eventually(300s, [&] {
        return (at = e2e::main_window(d)) && at->rect.y == FIRST_GROUND_Y && at->rect.x + SPRITE_W / 2 < EDGE;
    })) << where();
    XCloseDisplay(d);
}
