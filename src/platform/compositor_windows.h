#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/desktop.h"

// One window as a Wayland compositor tells of it. A compositor lists its windows bottom to top,
// native and XWayland ones alike, in its layout's pixels: the XWayland root's at scale 1.
struct CompositorWindow {
    std::string title; // UTF-8
    ScreenRect frame;  // the window's frame, without shadows
    bool minimized = false;
    bool fullscreen = false;
    bool focused = false;
    bool operator==(const CompositorWindow&) const = default;
};

// The window tops of the windows shown, in the list's order, under the same rules as every other
// system's: a title with an excluded word (the pet's own windows among them) or a frame too
// small gives none.
std::vector<Platform> compositor_platforms(const std::vector<CompositorWindow>& windows);

// The focused window's frame while it is fullscreen and not minimised.
std::optional<ScreenRect> compositor_fullscreen_front(const std::vector<CompositorWindow>& windows);

// The focused window's title; empty when no window has the focus.
std::string compositor_focused_title(const std::vector<CompositorWindow>& windows);
