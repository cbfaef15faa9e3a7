#pragma once

#include <memory>

#include "platform/desktop.h"

// The desktop of a Wayland session, where the pet is an X11 program under XWayland: the idle
// time, the pointer and the monitors are the X desktop's; the windows, the focused title and a
// fullscreen window in front are the compositor's while its window source tells them (chosen by
// the session's desktop), and the X11 windows only when it does not.
std::unique_ptr<Desktop> with_compositor_windows(std::unique_ptr<Desktop> x11);

class WindowSource;
// The same with a source of the caller's choice.
std::unique_ptr<Desktop> with_window_source(std::unique_ptr<Desktop> x11, std::unique_ptr<WindowSource> source);
