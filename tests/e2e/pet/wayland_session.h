#pragma once

// What the end-to-end tests in a Wayland session (GNOME Shell, KWin, sway) share: a native window, and
// the pet dragged and watched through XWayland.
#include <QProcess>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "pet_process.h"

namespace e2e {

// A native Wayland window (GTK 3 through gjs), 600 x 400 as asked for, titled `title`; placed by
// the compositor. Closed when this goes away.
class NativeWindow {
public:
    explicit NativeWindow(const std::string& title);
    ~NativeWindow();
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

private:
    QProcess process_;
};

// The pet's main window once it has stood still for half a second; nothing when it has not
// within `limit`.
std::optional<Window> at_rest(std::chrono::milliseconds limit);
// Drags the pet slowly (well below the throw speed) to (x, y) and lets go.
void drag_pet(const Window& pet, int x, int y);
// Whether any window of the pet shows on the 1920x1080 screen.
bool pet_on_screen();
// Pixels of the crab's body colour in a rectangle of a screenshot.
int crab_pixels(const std::string& png, const xdesk::Rect& where);
// Pixels of the window's rectangle outside its shape that differ between a screenshot taken
// before the pet came and one taken now: what lies beneath the window must show there (a
// compositor that draws the window's whole rectangle shows its background instead).
int changed_outside_shape(const std::string& before_png, const std::string& now_png, const Window& window);

// What a test does to the native window through its compositor's own tools.
struct NativeWindowControls {
    std::function<void(const std::string& png)> screenshot;
    std::function<void(int x, int y)> move;
    std::function<void()> fullscreen_and_focus;
};

// The pet's ride on the focused native window titled `title`, whose frame is `frame`, with an AI
// provider of the test's own: dropped above the window it lands on its top, drawn above it with
// nothing around the crab; it falls when the window moves away; the window's title reaches the
// AI prompt; it leaves the screen while the window is fullscreen and focused. With
// PINCHLET_TEST_SHOTS set, the screenshot of the standing crab is kept there as `shot_name`.
void expect_ride_on_native_window(const std::string& title, const xdesk::Rect& frame,
                                  const NativeWindowControls& controls, const std::string& shot_name);

// The pet's top on the ground line of the 1920x1080 screen.
inline constexpr int GROUND_Y = 1080 - 80 - 56;

} // namespace e2e
