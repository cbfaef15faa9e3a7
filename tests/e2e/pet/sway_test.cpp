// The pet in a sway session on Wayland, where it runs through XWayland: sway's IPC socket tells it
// of a native Wayland window (GTK 3), which X11 cannot. It lands on that window's top, drawn
// above it with nothing around the crab (sway draws a window's whole rectangle, whatever its X
// shape), falls when the window moves away, leaves the screen while the window is fullscreen
// and focused, and the window's title reaches the AI prompt. Runs inside scripts/with-sway.sh
// (ctest's e2e_sway), where swaymsg moves the window as a user would.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>

#include "fake_provider.h"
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

    FakeProvider provider;
    const std::string url = provider.url();
    e2e::PetProcess pet("{\n \"name\": \"Tester\",\n \"mistral_key\": \"test-key\",\n \"mistral_url\": \"" + url
                        + "\",\n \"openrouter_url\": \"" + url + "\",\n \"gemini_url\": \"" + url
                        + "\",\n \"site_url\": \"" + url + "\"\n}");
    // The screen before the pet comes, to tell what lies beneath its windows.
    const auto before = std::filesystem::path(pet.dir().path()) / "before.png";
    xdesk::capture({"grim", before.string()});
    pet.start(std::getenv("DBUS_SESSION_BUS_ADDRESS"));
    ASSERT_TRUE(e2e::wait_main_window(60s));
    ASSERT_TRUE(e2e::wait_greeting_over(60s)); // its wave stops any flight

    // Dropped above the native window, it lands on its top (the top of its title bar), drawn
    // above it.
    e2e::drag_pet(e2e::main_window().value(), frame->x + frame->width / 2, frame->y - 150);
    const auto rest = e2e::at_rest(20s);
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->rect.y + rest->rect.height, frame->y) << "standing on the native window's top edge";
    const auto shot = std::filesystem::path(pet.dir().path()) / "standing.png";
    xdesk::capture({"grim", shot.string()});
    EXPECT_GT(e2e::crab_pixels(shot.string(), rest->rect), 100)
        << "the crab is not drawn over the native window: " << shot;
    EXPECT_EQ(e2e::changed_outside_shape(before.string(), shot.string(), *rest), 0)
        << "the crab's window hides what is beneath it beyond the crab: " << shot;
    if (const char* keep = std::getenv("PINCHLET_TEST_SHOTS"))
        std::filesystem::copy_file(shot, std::filesystem::path(keep) / "sway-standing.png",
                                   std::filesystem::copy_options::overwrite_existing);

    // The window moves away: the pet falls to the ground line.
    e2e::MoveWatch watch(rest->id);
    ASSERT_TRUE(on_window("move position 1250 100"));
    EXPECT_TRUE(watch.until_y(e2e::GROUND_Y, 30s)) << "never reached the ground line";

    // The focused window's title reaches the AI prompt (the brain's first comment, a minute in).
    EXPECT_TRUE(e2e::eventually(120s, [&] {
        for (const auto& request : provider.requests())
            if (request.body.find(TITLE) != std::string::npos)
                return true;
        return false;
    })) << "no prompt with the focused window's title";

    // Made fullscreen, and focused: the pet leaves the screen.
    ASSERT_TRUE(on_window("fullscreen enable, focus"));
    EXPECT_TRUE(e2e::eventually(30s, [] { return !e2e::pet_on_screen(); }))
        << "the pet stays over the fullscreen window";
}
