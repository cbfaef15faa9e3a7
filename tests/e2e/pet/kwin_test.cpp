// The pet in a KDE Plasma session on Wayland, where it runs through XWayland: the script the pet
// loads into KWin tells it of a native Wayland window (GTK 3), which X11 cannot. It lands on that
// window's top, falls when the window moves away, and leaves the screen while the window is
// fullscreen and focused; when it quits, its script goes with it. Runs inside
// scripts/with-kwin.sh (ctest's e2e_kwin), where scripts of the test's own move the window as a
// user would.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "wayland_session.h"

using namespace std::chrono_literals;

namespace {

const std::string TITLE = "Native notes";

std::string kwin_call(const std::string& path, const std::string& method, const std::vector<std::string>& args)
{
    std::vector<std::string> cmd = {"gdbus", "call", "--session", "-d", "org.kde.KWin", "-o", path, "-m", method};
    cmd.insert(cmd.end(), args.begin(), args.end());
    return xdesk::capture(cmd);
}

// Whether KWin has a script loaded under this name.
bool script_loaded(const std::string& name)
{
    return kwin_call("/Scripting", "org.kde.kwin.Scripting.isScriptLoaded", {name}) == "(true,)";
}

// Runs a script on the window titled TITLE, as `w`, in KWin.
void on_window(const TempDir& dir, const std::string& body)
{
    const auto file = dir.path() / "test-action.js";
    std::ofstream(file) << "const all = workspace.windowList ? workspace.windowList() : workspace.clientList();\n"
                           "for (const w of all) if (w.caption === '"
                        << TITLE << "') {\n"
                        << body << "\n}\n";
    const std::string loaded =
        kwin_call("/Scripting", "org.kde.kwin.Scripting.loadScript", {file.string(), "test-action"});
    const std::string id = loaded.substr(1, loaded.find(',') - 1);
    // KWin 6 serves a script at /Scripting/Script<id>, KWin 5 at /<id>.
    if (kwin_call("/Scripting/Script" + id, "org.kde.kwin.Script.run", {}).empty())
        kwin_call("/" + id, "org.kde.kwin.Script.run", {});
    kwin_call("/Scripting", "org.kde.kwin.Scripting.unloadScript", {"test-action"});
}

} // namespace

class KWinTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* session = std::getenv("PINCHLET_TEST_SESSION");
        if (!session || std::string(session) != "kwin")
            GTEST_SKIP() << "runs inside the headless KWin session of scripts/with-kwin.sh (ctest -R e2e_kwin)";
    }
    TempDir scripts;
};

TEST_F(KWinTest, ThePetStandsOnANativeWindowAndLeavesItsFullscreenAndItsScriptGoesWithIt)
{
    e2e::NativeWindow native(TITLE);
    ASSERT_TRUE(e2e::eventually(30s, [] {
        return kwin_call("/WindowsRunner", "org.kde.krunner1.Match", {TITLE}).find(TITLE) != std::string::npos;
    })) << "KWin does not list the native window";
    e2e::PetProcess pet;
    pet.start(std::getenv("DBUS_SESSION_BUS_ADDRESS"));
    ASSERT_TRUE(e2e::wait_main_window(60s));
    ASSERT_TRUE(e2e::eventually(30s, [] { return script_loaded("pinchlet-windows"); }))
        << "the pet did not load its script into KWin";
    ASSERT_TRUE(e2e::wait_greeting_over(60s)); // its wave stops any flight

    // Placed where the test knows it, then the pet dropped above it: it lands on its top.
    const xdesk::Rect frame{600, 500, 600, 400};
    on_window(scripts, "w.frameGeometry = {x: 600, y: 500, width: 600, height: 400};");
    e2e::drag_pet(e2e::main_window().value(), frame.x + frame.width / 2, frame.y - 150);
    const auto rest = e2e::at_rest(20s);
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->rect.y + rest->rect.height, frame.y) << "standing on the native window's top edge";

    // The window moves away: the pet falls to the ground line.
    e2e::MoveWatch watch(rest->id);
    on_window(scripts, "w.frameGeometry = {x: 1250, y: 100, width: 600, height: 400};");
    EXPECT_TRUE(watch.until_y(e2e::GROUND_Y, 30s)) << "never reached the ground line";

    // Made fullscreen, and focused: the pet leaves the screen.
    on_window(scripts,
              "w.fullScreen = true;\n"
              "if (workspace.activeWindow !== undefined) workspace.activeWindow = w;\n"
              "else workspace.activeClient = w;");
    EXPECT_TRUE(e2e::eventually(30s, [] { return !e2e::pet_on_screen(); }))
        << "the pet stays over the fullscreen window";

    // Quitting, the pet unloads its script.
    kill(pet.pid(), SIGTERM);
    ASSERT_TRUE(pet.wait_exit(30s));
    EXPECT_TRUE(e2e::eventually(30s, [] { return !script_loaded("pinchlet-windows"); }))
        << "the pet's script stays in KWin";
}
