// The pet in a sway session on Wayland, where it runs through XWayland: sway's IPC socket tells it
// of a native Wayland window (GTK 3), which X11 cannot. It lands on that window's top, drawn
// above it with nothing around the crab (sway draws a window's whole rectangle, whatever its X
// shape), falls when the window moves away, leaves the screen while the window is fullscreen
// and focused, and the window's title reaches the AI prompt. Runs inside scripts/with-sway.sh
// (ctest's e2e_sway), where swaymsg moves the window as a user would.
#include <chrono>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>

#include "wayland_session.h"

using namespace std::chrono_literals;

namespace {

const std::string TITLE = "Zindle City - notes";

// Runs sway commands on the window titled TITLE; whether sway took them.
bool on_window(const std::string& commands)
{
    return xdesk::capture({"swaymsg", "[title=\"^" + TITLE + "$\"] " + commands}).find("\"success\": true")
        != std::string::npos;
}

// The window's frame (its title bar included) once sway has placed it at (x, y).
std::optional<xdesk::Rect> frame_at(int x, int y)
{
    const std::string tree = xdesk::capture({"swaymsg", "-t", "get_tree"});
    const std::regex named("\"name\": \"" + TITLE + "\"");
    if (!std::regex_search(tree, named))
        return std::nullopt;
    std::smatch m;
    const std::regex placed("\"deco_rect\": \\{\\s*\"x\": " + std::to_string(x) + ",\\s*\"y\": " + std::to_string(y)
                            + ",\\s*\"width\": (\\d+),\\s*\"height\": (\\d+)");
    if (!std::regex_search(tree, m, placed))
        return std::nullopt;
    return xdesk::Rect{x, y, std::stoi(m[1]), 0};
}

} // namespace

class SwayTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* session = std::getenv("PINCHLET_TEST_SESSION");
        if (!session || std::string(session) != "sway")
            GTEST_SKIP() << "runs inside the headless sway session of scripts/with-sway.sh (ctest -R e2e_sway)";
    }
};

TEST_F(SwayTest, ThePetStandsOnANativeWindowAboveItAndSeesItsTitleAndItsFullscreen)
{
    // A native window, floating where the test puts it, and focused.
    e2e::NativeWindow native(TITLE);
    std::optional<xdesk::Rect> frame;
    ASSERT_TRUE(e2e::eventually(30s, [&] {
        on_window("floating enable, move position 600 500, focus");
        return (frame = frame_at(600, 500)).has_value();
    })) << "sway does not place the native window";
    ASSERT_TRUE(xdesk::capture({"xdotool", "search", "--name", TITLE}).empty()) << "the window is an X11 one";

    e2e::expect_ride_on_native_window(
        TITLE, *frame,
        {[](const std::string& png) {
             xdesk::capture({"grim", png});
         },
         [](int x, int y) { EXPECT_TRUE(on_window("move position " + std::to_string(x) + " " + std::to_string(y))); },
         [] { EXPECT_TRUE(on_window("fullscreen enable, focus")); }},
        "sway-standing.png");
}
