#pragma once

// The X libraries, loaded at run time so that the program runs without them, and the program's
// own connection to the X display. Include only from .cpp files of this folder, after Qt.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/scrnsaver.h>
#include <X11/extensions/shape.h>

#include <functional>
#include <mutex>

struct xcb_connection_t;

struct Xlib {
    // libX11
    decltype(&::XOpenDisplay) OpenDisplay = nullptr;
    decltype(&::XCloseDisplay) CloseDisplay = nullptr;
    decltype(&::XFlush) Flush = nullptr;
    decltype(&::XSync) Sync = nullptr;
    decltype(&::XDefaultRootWindow) DefaultRootWindow = nullptr;
    decltype(&::XInternAtom) InternAtom = nullptr;
    decltype(&::XGetWindowProperty) GetWindowProperty = nullptr;
    decltype(&::XFree) Free = nullptr;
    decltype(&::XGetWindowAttributes) GetWindowAttributes = nullptr;
    decltype(&::XTranslateCoordinates) TranslateCoordinates = nullptr;
    decltype(&::XSetErrorHandler) SetErrorHandler = nullptr;
    decltype(&::XWarpPointer) WarpPointer = nullptr;
    decltype(&::XMoveWindow) MoveWindow = nullptr;
    decltype(&::XChangeProperty) ChangeProperty = nullptr;
    decltype(&::XGetWMName) GetWMName = nullptr;
    decltype(&::Xutf8TextPropertyToTextList) Utf8TextPropertyToTextList = nullptr;
    decltype(&::XFreeStringList) FreeStringList = nullptr;
    decltype(&::XPending) Pending = nullptr;
    decltype(&::XNextEvent) NextEvent = nullptr;
    // libXext
    decltype(&::XShapeQueryExtension) ShapeQueryExtension = nullptr;
    decltype(&::XShapeCombineRectangles) ShapeCombineRectangles = nullptr;
    // libXss (optional: without it the idle time comes from elsewhere)
    decltype(&::XScreenSaverQueryExtension) ScreenSaverQueryExtension = nullptr;
    decltype(&::XScreenSaverAllocInfo) ScreenSaverAllocInfo = nullptr;
    decltype(&::XScreenSaverQueryInfo) ScreenSaverQueryInfo = nullptr;
    // libX11-xcb (optional: without it the window list is read one request at a time)
    xcb_connection_t* (*GetXCBConnection)(Display*) = nullptr;

    bool has_core() const { return OpenDisplay != nullptr; }
    bool has_shape() const { return ShapeCombineRectangles != nullptr; }
    bool has_screensaver() const { return ScreenSaverQueryInfo != nullptr; }
    bool has_xcb() const { return GetXCBConnection != nullptr; }
};

// The loaded functions; libX11's are all null when libX11 cannot be loaded.
const Xlib& xlib();

// The program's own connection to the default X display, opened on first use and kept for the
// whole run; nullptr when libX11 is missing or the display cannot be opened. Calls on it from
// more than one thread must hold x_mutex().
Display* x_display();
std::recursive_mutex& x_mutex();

// Runs calls on the connection with X errors caught instead of ending the program; returns
// whether no X error happened (the calls are synced first).
template <typename F> bool x_checked(F&& calls);

// From now on `waiting` is called when the sync of x_checked leaves events read in from the
// connection: the socket no longer announces them, so whoever listens on it must be told. It is
// called on the thread that ran x_checked, holding x_mutex(): it must only pass the word on.
void x_on_events_read_in(std::function<void()> waiting);

namespace xlib_detail {
void begin_trap();
bool end_trap(Display* display);
} // namespace xlib_detail

template <typename F> bool x_checked(F&& calls)
{
    xlib_detail::begin_trap();
    calls();
    return xlib_detail::end_trap(x_display());
}
