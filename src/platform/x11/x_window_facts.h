#pragma once

// What the pet needs to know about one client window to find its window top, and the rule that
// turns it into one. Include only from .cpp files of this folder, after Qt.
#include "platform/desktop.h"
#include "platform/x11/xlib.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

struct XWindowFacts {
    bool viewable = false;     // mapped, and so are all its ancestors
    std::string title;         // UTF-8; empty when it has none
    int x = 0, y = 0;          // the client window's origin on the root window
    int width = 0, height = 0; // inside its border
    int border = 0;
    std::array<unsigned long, 4> extents{}; // _NET_FRAME_EXTENTS: left, right, top, bottom
    bool operator==(const XWindowFacts&) const = default;
};

// The top of the window's frame when the window is shown, its title is not excluded and its
// frame is big enough to stand on.
std::optional<Platform> x_platform_of(const XWindowFacts& facts);

// The facts of every client window the window manager lists (_NET_CLIENT_LIST), in its order;
// windows that have gone while they were read are left out. All requests go out at once over
// xcb when it is there, else they are made one at a time through Xlib. Hold x_mutex().
std::vector<XWindowFacts> x_client_facts(Window root);

// The two ways on their own: all requests at once over xcb (nothing when xcb is not available),
// and one request at a time through Xlib.
std::optional<std::vector<XWindowFacts>> x_client_facts_pipelined(Window root);
std::vector<XWindowFacts> x_client_facts_one_by_one(Window root);

// Most clients the window list is read for.
inline constexpr long X_MAX_CLIENTS = 65536;
