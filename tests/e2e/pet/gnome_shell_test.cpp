// The pet in a GNOME session on Wayland, where it runs through XWayland: the shell's own window
// list, served by the pet's extension, tells it of a native Wayland window (GTK 3), which X11
// cannot. It lands on that window's top, falls when the window moves away, leaves the screen
// while the window is fullscreen and focused, and the window's title reaches the AI prompt.
// Runs inside scripts/with-gnome-shell.sh (ctest's e2e_gnome_shell), with the test helper
// extension of tests/support/shell moving the window as a user would.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>

#include "wayland_session.h"

using namespace std::chrono_literals;

namespace {

const std::string TITLE = "Zindle City - notes";

// A method of the test helper extension, by gdbus; its output.
std::string helper(const std::string& method, const std::vector<std::string>& args)
{
    std::vector<std::string> cmd = {"gdbus",
                                    "call",
                                    "--session",
                                    "-d",
                                    "app.pinchlet.Pinchlet.TestHelper",
                                    "-o",
                                    "/app/pinchlet/Pinchlet/TestHelper",
                                    "-m",
                                    "app.pinchlet.Pinchlet.TestHelper." + method};
    cmd.insert(cmd.end(), args.begin(), args.end());
    return xdesk::capture(cmd);
}

// The window's frame as the pet's extension lists it, once the shell has placed it in the middle
// of the screen.
std::optional<xdesk::Rect> placed_frame(const std::string& title)
{
    const std::string list =
        xdesk::capture({"gdbus", "call", "--session", "-d", "app.pinchlet.Pinchlet.Windows", "-o",
                        "/app/pinchlet/Pinchlet/Windows", "-m", "app.pinchlet.Pinchlet.Windows.GetWindows"});
    std::smatch m;
    if (!std::regex_search(list, m, std::regex("'" + title + "', (-?\\d+), (-?\\d+), (\\d+), (\\d+)")))
        return std::nullopt;
    const xdesk::Rect frame{std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])};
    if (frame.width == 0 || frame.x != (1920 - frame.width) / 2)
        return std::nullopt;
    return frame;
}

bool serving(const std::string& name)
{
    return xdesk::capture({"gdbus", "call", "--session", "-d", "org.freedesktop.DBus", "-o", "/org/freedesktop/DBus",
                           "-m", "org.freedesktop.DBus.NameHasOwner", name})
        == "(true,)";
}

const std::string EXTENSION = "pinchlet-windows-legacy@pinchlet.app";

} // namespace

class GnomeShellTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* session = std::getenv("PINCHLET_TEST_SESSION");
        if (!session || std::string(session) != "gnome")
            GTEST_SKIP() << "runs inside the headless GNOME session of scripts/with-gnome-shell.sh (ctest -R "
                            "e2e_gnome_shell)";
        // The shell enables its extensions while it starts.
        ASSERT_TRUE(e2e::eventually(60s, [] {
            return xdesk::capture({"gdbus", "call", "--session", "-d", "org.freedesktop.DBus", "-o",
                                   "/org/freedesktop/DBus", "-m", "org.freedesktop.DBus.NameHasOwner",
                                   "app.pinchlet.Pinchlet.TestHelper"})
                == "(true,)";
        })) << "the test helper extension is not serving";
    }
};

TEST_F(GnomeShellTest, ThePetStandsOnANativeWindowAndSeesItsTitleAndItsFullscreen)
{
    // A native window, centred by the shell, and focused.
    e2e::NativeWindow native(TITLE);
    std::optional<xdesk::Rect> frame;
    ASSERT_TRUE(e2e::eventually(30s, [&] { return (frame = placed_frame(TITLE)).has_value(); }))
        << "the extension does not list the native window";
    helper("Focus", {TITLE});
    ASSERT_TRUE(xdesk::capture({"xdotool", "search", "--name", TITLE}).empty()) << "the window is an X11 one";

    e2e::expect_ride_on_native_window(TITLE, *frame,
                                      {[](const std::string& png) { helper("Screenshot", {png}); },
                                       [](int x, int y) {
                                           helper("Move", {TITLE, std::to_string(x), std::to_string(y)});
                                       },
                                       [] {
                                           helper("Fullscreen", {TITLE});
                                           helper("Focus", {TITLE});
                                       }},
                                      "gnome-standing.png");
}

TEST_F(GnomeShellTest, WithoutItsExtensionThePetSaysHowToTurnItOnAndTakesItUpOnceItIsOn)
{
    const std::string title = "Plain notes";
    e2e::NativeWindow native(title);
    std::optional<xdesk::Rect> frame;
    ASSERT_TRUE(e2e::eventually(30s, [&] { return (frame = placed_frame(title)).has_value(); }));
    xdesk::capture({"gnome-extensions", "disable", EXTENSION});
    ASSERT_TRUE(e2e::eventually(30s, [] { return !serving("app.pinchlet.Pinchlet.Windows"); }));

    e2e::PetProcess pet;
    pet.start(std::getenv("DBUS_SESSION_BUS_ADDRESS"));
    ASSERT_TRUE(e2e::wait_main_window(60s));
    const std::string command = "gnome-extensions enable " + EXTENSION;
    EXPECT_TRUE(e2e::eventually(60s, [&] {
        return read_file(pet.dir().path() / "pinchlet.log").find(command) != std::string::npos;
    })) << "the log does not name the command for this shell";
    ASSERT_TRUE(e2e::wait_greeting_over(60s));
    EXPECT_TRUE(e2e::eventually(30s, [] { return e2e::pet_windows().size() > 1; })) << "no bubble after the greeting";

    // Turned on while the pet runs: it stands on the native window from then on.
    xdesk::capture({"gnome-extensions", "enable", EXTENSION});
    ASSERT_TRUE(e2e::eventually(30s, [] { return serving("app.pinchlet.Pinchlet.Windows"); }));
    ASSERT_TRUE(e2e::eventually(30s, [] { return e2e::pet_windows().size() == 1; })); // the bubble closed
    e2e::drag_pet(e2e::main_window().value(), frame->x + frame->width / 2, frame->y - 150);
    const auto rest = e2e::at_rest(20s);
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->rect.y + rest->rect.height, frame->y) << "standing on the native window's top edge";
    EXPECT_EQ(read_file(pet.dir().path() / "pinchlet.log").find(command),
              read_file(pet.dir().path() / "pinchlet.log").rfind(command))
        << "said more than once";
}
