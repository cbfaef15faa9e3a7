// What a Wayland compositor's window list gives the pet: the window tops, the fullscreen window
// in front and the focused title.
#include <gtest/gtest.h>

#include "platform/compositor_windows.h"

namespace {

CompositorWindow window(std::string title, ScreenRect frame)
{
    return {std::move(title), frame};
}

} // namespace

TEST(CompositorWindows, EveryShownWindowBigEnoughAndNotExcludedIsAWindowTopInTheListsOrder)
{
    CompositorWindow minimised = window("Minimised", {0, 300, 800, 600});
    minimised.minimized = true;
    const std::vector<CompositorWindow> windows = {
        window("Terminal", {100, 200, 640, 480}),
        minimised,
        window("pinchlet-pet", {874, 944, 300, 100}),             // the pet's own
        window("Pinchlet: enter your key", {400, 300, 500, 200}), // the pet's dialog
        window("Sound Settings", {50, 60, 400, 300}),
        window("Tiny", {10, 500, 149, 300}),
        window("Hugging the top", {0, 4, 800, 600}),
        window("", {-40, 90, 600, 437}), // no title, partly off the left edge
        window("Editor", {58, 89, 600, 437}),
    };
    EXPECT_EQ(compositor_platforms(windows), (std::vector<Platform>{{108, 732, 200}, {-32, 552, 90}, {66, 650, 89}}));
}

TEST(CompositorWindows, TheFullscreenWindowInFrontIsTheFocusedOneWhileItIsFullscreenAndShown)
{
    const ScreenRect screen{0, 0, 1920, 1080};
    const struct {
        const char* what;
        bool focused, fullscreen, minimized;
        std::optional<ScreenRect> front;
    } cases[] = {
        {"focused and fullscreen", true, true, false, screen},
        {"fullscreen behind the focused one", false, true, false, std::nullopt},
        {"focused, not fullscreen", true, false, false, std::nullopt},
        {"fullscreen but minimised", true, true, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CompositorWindow video = window("Video", screen);
        video.focused = c.focused;
        video.fullscreen = c.fullscreen;
        video.minimized = c.minimized;
        CompositorWindow other = window("Other", {10, 10, 500, 500});
        other.focused = !c.focused;
        EXPECT_EQ(compositor_fullscreen_front({video, other}), c.front);
    }
}

TEST(CompositorWindows, TheFocusedTitleIsTheFocusedWindowsOrNone)
{
    CompositorWindow focused = window("Zindle City - notes", {0, 100, 600, 400});
    focused.focused = true;
    EXPECT_EQ(compositor_focused_title({window("Other", {0, 0, 300, 300}), focused}), "Zindle City - notes");
    EXPECT_EQ(compositor_focused_title({window("Other", {0, 0, 300, 300})}), "");
    EXPECT_EQ(compositor_focused_title({}), "");
}
