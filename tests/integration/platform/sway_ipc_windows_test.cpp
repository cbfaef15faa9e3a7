// In a sway session the windows come from sway's IPC socket, and from X11 while it does not tell
// them. Here sway is a local socket speaking its IPC (tests/integration/platform/fake_sway.h; the
// real sway runs in the end-to-end test), and the X11 desktop a fake one.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "core/error_log.h"
#include "core_app.h"
#include "fake_desktop.h"
#include "fake_sway.h"
#include "platform/wayland/sway_ipc_windows.h"
#include "platform/wayland/wayland_desktop.h"
#include "scoped_env.h"
#include "temp_dir.h"
#include "turning_loop.h"

namespace {

using namespace std::chrono_literals;

const Platform X11_TOP{108, 732, 200};

// A tree with one window, as sway lists it: its rectangle below a title bar of 25 px.
std::string tree(const std::string& title, int x, int y, bool focused, int fullscreen_mode = 0)
{
    const std::string at = std::to_string(x), top = std::to_string(y + 25);
    return R"({"type": "root", "nodes": [{"type": "output", "nodes": [{"type": "workspace", "nodes": [],
        "floating_nodes": [{"type": "floating_con", "pid": 77, "visible": true, "name": ")"
        + title + R"(", "focused": )" + (focused ? "true" : "false") + R"(, "fullscreen_mode": )"
        + std::to_string(fullscreen_mode) + R"(, "rect": {"x": )" + at + R"(, "y": )" + top
        + R"(, "width": 604, "height": 402}, "deco_rect": {"x": 0, "y": 0, "width": 604, "height": 25}}]}]}]})";
}

std::unique_ptr<FakeDesktop> x11_desktop()
{
    auto x11 = std::make_unique<FakeDesktop>();
    x11->tops = {X11_TOP};
    x11->title = "an X11 title";
    return x11;
}

struct Changes {
    explicit Changes(Desktop& desktop)
    {
        desktop.watch_changes([this] { ++count; });
    }
    int count = 0;
};

// The pet's log in a folder of the test's own.
struct Log {
    Log() { set_log_file(file); }
    ~Log() { set_log_file({}); }
    std::string text() const { return read_file(file); }
    TempDir dir;
    std::filesystem::path file = dir.path() / "pinchlet.log";
};

} // namespace

TEST(SwayIpcWindows, SwaysWindowsAsTheyChangeAskedOnceForChangesTogetherAgainForMovesAndTheX11OnesOnceSwayIsGone)
{
    core_app();
    FakeSway sway;
    sway.answer_with(tree("Editor", 58, 89, true));
    Log log;
    // Chosen because sway names its socket, whatever desktop the session says it is.
    ScopedEnv socket("SWAYSOCK", sway.path()), current("XDG_CURRENT_DESKTOP", "GNOME");
    auto desktop = with_compositor_windows(x11_desktop());
    Changes changes(*desktop);
    // Waited for by what does not ask sway again (the window tops do).
    ASSERT_TRUE(loop_until([&] { return desktop->foreground_title() == "Editor"; }));
    EXPECT_EQ(desktop->fullscreen_front(), std::nullopt);
    ASSERT_FALSE(sway.received().empty());
    EXPECT_EQ(sway.received().front(), (I3IpcFrame{I3_IPC_SUBSCRIBE, R"(["window","workspace"])"}));
    EXPECT_EQ(sway.trees_asked(), 1u);

    // Made fullscreen: a window event, and the tree asked again.
    sway.answer_with(tree("Video", 0, -25, true, 1));
    sway.send(sway_event(3, R"({"change": "fullscreen_mode"})"));
    ASSERT_TRUE(loop_until([&] { return desktop->fullscreen_front() == ScreenRect{0, -25, 604, 427}; }));
    EXPECT_EQ(desktop->foreground_title(), "Video");
    EXPECT_EQ(sway.trees_asked(), 2u);

    // Three changes told together: the first asked about at once, the two that came while the
    // question was out together after it. A still sway is asked nothing more: the next change is
    // the only one asked about.
    sway.answer_with(tree("Editor", 300, 400, true));
    sway.send(sway_event(3, R"({"change": "move"})") + sway_event(0, R"({"change": "focus"})")
              + sway_event(3, R"({"change": "title"})"));
    ASSERT_TRUE(loop_until([&] { return desktop->foreground_title() == "Editor" && sway.trees_asked() == 4; }));
    sway.answer_with(tree("Notes", 300, 400, true));
    sway.send(sway_event(3, R"({"change": "title"})"));
    ASSERT_TRUE(loop_until([&] { return desktop->foreground_title() == "Notes"; }));
    EXPECT_EQ(sway.trees_asked(), 5u);

    // sway tells of no window moved: the window tops read, it is asked again, and the move is
    // told as a change.
    EXPECT_FALSE(desktop->tells_moves());
    sway.answer_with(tree("Notes", 700, 500, true));
    const int still = changes.count;
    EXPECT_EQ(desktop->window_platforms(), (std::vector<Platform>{{308, 896, 400}})) << "what it knew";
    ASSERT_TRUE(loop_until([&] { return changes.count > still; }));
    EXPECT_EQ(sway.trees_asked(), 6u);
    EXPECT_EQ(desktop->window_platforms(), (std::vector<Platform>{{708, 1296, 500}}));

    // sway ends: the X11 windows again, logged.
    const int before = changes.count;
    sway.hang_up();
    ASSERT_TRUE(loop_until([&] { return changes.count > before; }));
    EXPECT_EQ(desktop->window_platforms(), std::vector<Platform>{X11_TOP});
    EXPECT_EQ(desktop->foreground_title(), "an X11 title");
    EXPECT_NE(log.text().find("sway's IPC connection ended"), std::string::npos) << log.text();
}

TEST(SwayIpcWindows, ASwayThatDoesNotAnswerLeavesTheX11WindowsUntilItDoes)
{
    core_app();
    FakeSway sway;
    Log log;
    auto desktop = with_window_source(x11_desktop(), std::make_unique<SwayIpcWindows>(sway.path(), 300));
    // Asked while the question is out: the X11 windows at once.
    EXPECT_EQ(desktop->window_platforms(), std::vector<Platform>{X11_TOP});
    ASSERT_TRUE(
        loop_until([&] { return log.text().find("did not tell the windows within 300 ms") != std::string::npos; }));
    EXPECT_EQ(desktop->window_platforms(), std::vector<Platform>{X11_TOP});

    // Its answer, late, and changes told meanwhile, asked about once it is in.
    ASSERT_TRUE(loop_until([&] { return sway.trees_asked() == 1; }));
    sway.send(sway_event(3, R"({"change": "new"})"));
    sway.answer_with(tree("Editor", 58, 89, true));
    sway.send(i3_ipc_message(I3_IPC_GET_TREE, tree("Late", 58, 89, true)));
    ASSERT_TRUE(loop_until([&] { return desktop->foreground_title() == "Editor"; }));
    EXPECT_EQ(sway.trees_asked(), 2u);
    const std::string text = log.text();
    EXPECT_EQ(text.find("did not tell"), text.rfind("did not tell")) << "logged more than once";
}

TEST(SwayIpcWindows, AnAnswerThatIsNoTreeIsLoggedOnceAndIgnoredAndBytesThatAreNotSwaysEndTheConnection)
{
    core_app();
    const struct {
        const char* what;
        std::string bytes;
        bool connection_ends;
    } cases[] = {
        {"an answer that is not JSON", i3_ipc_message(I3_IPC_GET_TREE, "{\"nodes\": ["), false},
        {"an answer that is a list", i3_ipc_message(I3_IPC_GET_TREE, "[1, 2]"), false},
        {"another protocol", "HTTP/1.1 400 Bad Request\r\n\r\n", true},
        {"a frame past the bound", i3_ipc_message(I3_IPC_GET_TREE, "").replace(6, 4, "\xff\xff\xff\x7f"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeSway sway;
        sway.answer_with(tree("Editor", 58, 89, true));
        Log log;
        auto desktop = with_window_source(x11_desktop(), std::make_unique<SwayIpcWindows>(sway.path(), 5000));
        ASSERT_TRUE(loop_until([&] { return desktop->foreground_title() == "Editor"; }));

        sway.send(c.bytes);
        sway.send(c.bytes);
        if (c.connection_ends) {
            ASSERT_TRUE(loop_until([&] { return desktop->foreground_title() == "an X11 title"; }));
            EXPECT_NE(log.text().find("was not sway's IPC"), std::string::npos) << log.text();
            continue;
        }
        // Ignored: the list it had, and the next change told as ever.
        ASSERT_TRUE(loop_until([&] { return log.text().find("not a layout tree") != std::string::npos; }));
        EXPECT_EQ(desktop->foreground_title(), "Editor");
        sway.answer_with(tree("Next", 58, 89, true));
        sway.send(sway_event(3, R"({"change": "focus"})"));
        ASSERT_TRUE(loop_until([&] { return desktop->foreground_title() == "Next"; }));
        const std::string text = log.text();
        EXPECT_EQ(text.find("not a layout tree"), text.rfind("not a layout tree")) << "logged more than once";
    }
}
