#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/screen_layout.h"

// A window top on which the pet can stand, in screen pixels: the window's left and right edges
// moved 8 px inwards, and the y of its top edge.
struct Platform {
    int left = 0;
    int right = 0;
    int top = 0;
    bool operator==(const Platform&) const = default;
};

// A rectangle on the screens, in screen pixels.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    bool operator==(const ScreenRect&) const = default;
};

// What the pet asks the desktop. Every query is best-effort: when the system cannot answer it
// returns a neutral value (0 s idle, empty title, no platforms) and reports nothing.
class Desktop {
public:
    virtual ~Desktop() = default;
    // Seconds since the user's last keyboard or mouse input.
    virtual double idle_seconds() = 0;
    // The title of the focused window; safe to call from worker threads.
    virtual std::string foreground_title() = 0;
    // The window tops on screen now, in the order the system lists the windows.
    virtual std::vector<Platform> window_platforms() = 0;
    // Moves the mouse pointer.
    virtual void set_cursor_pos(double x, double y) = 0;
    // Whether the places and sizes here are the system's device pixels (X11, Windows), which a
    // scaled screen makes more of than the windowing toolkit's; otherwise they are the toolkit's
    // own (macOS's points).
    virtual bool counts_device_pixels() { return true; }
    // The focused window's rectangle while it is fullscreen (on X11 in _NET_WM_STATE_FULLSCREEN,
    // on Windows a foreground window covering its monitor, on macOS a fullscreen space); nothing
    // when there is none or the system cannot tell. Where watch_changes is kept, the answer
    // changes only after a call of `changed`; elsewhere it is to be asked again now and then.
    virtual std::optional<ScreenRect> fullscreen_front() { return std::nullopt; }
    // Whether set_cursor_pos moves the user's pointer: not from an X11 client in a Wayland
    // session, where the compositor owns the pointer.
    virtual bool moves_pointer() { return true; }
    // The monitors as the display server itself divides the screen, where it may do so beyond
    // what the windowing toolkit sees (the heads of an X server that spans one root window over
    // several screens); empty where there is nothing beyond.
    virtual std::vector<Monitor> monitor_heads() { return {}; }
    // From now on calls `changed`, on this (the GUI) thread, soon after the system says a window
    // was listed, moved, resized, shown, hidden, retitled or closed, or the focus or a focused
    // window's fullscreen state changed; reports whether it will. A
    // desktop that cannot tell never calls it: its window tops are fresh only when read again.
    virtual bool watch_changes(std::function<void()> changed)
    {
        (void)changed;
        return false;
    }
    // Whether the changes watch_changes tells of include every window moved or resized. sway's
    // tell of windows opened, closed, focused, retitled and made fullscreen, not of a floating
    // window moved: where they do not, the window tops under a pet standing on one are read
    // again now and then.
    virtual bool tells_moves() { return true; }
    // From now on calls `tell`, on this (the GUI) thread, with what the user can do when the
    // desktop cannot tell all it should (a part of the desktop to turn on); said once at most.
    virtual void on_notice(std::function<void(const std::string&)> tell) { (void)tell; }
};

// This system's desktop queries.
std::unique_ptr<Desktop> make_desktop();
