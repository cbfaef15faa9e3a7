#include "platform/x11/xlib.h"

#include <atomic>

#include "platform/shared_library.h"

namespace {

Xlib load()
{
    Xlib x;
    const SharedLibrary x11({"libX11.so.6", "libX11.so"});
    const SharedLibrary xext({"libXext.so.6", "libXext.so"});
    const SharedLibrary xss({"libXss.so.1", "libXss.so"});
    const SharedLibrary x11_xcb({"libX11-xcb.so.1", "libX11-xcb.so"});
    x11.bind(x.OpenDisplay, "XOpenDisplay");
    x11.bind(x.CloseDisplay, "XCloseDisplay");
    x11.bind(x.Flush, "XFlush");
    x11.bind(x.Sync, "XSync");
    x11.bind(x.DefaultRootWindow, "XDefaultRootWindow");
    x11.bind(x.InternAtom, "XInternAtom");
    x11.bind(x.GetWindowProperty, "XGetWindowProperty");
    x11.bind(x.Free, "XFree");
    x11.bind(x.GetWindowAttributes, "XGetWindowAttributes");
    x11.bind(x.TranslateCoordinates, "XTranslateCoordinates");
    x11.bind(x.SetErrorHandler, "XSetErrorHandler");
    x11.bind(x.WarpPointer, "XWarpPointer");
    x11.bind(x.MoveWindow, "XMoveWindow");
    x11.bind(x.ChangeProperty, "XChangeProperty");
    x11.bind(x.GetWMName, "XGetWMName");
    x11.bind(x.Utf8TextPropertyToTextList, "Xutf8TextPropertyToTextList");
    x11.bind(x.FreeStringList, "XFreeStringList");
    x11.bind(x.Pending, "XPending");
    x11.bind(x.NextEvent, "XNextEvent");
    xext.bind(x.ShapeQueryExtension, "XShapeQueryExtension");
    xext.bind(x.ShapeCombineRectangles, "XShapeCombineRectangles");
    xss.bind(x.ScreenSaverQueryExtension, "XScreenSaverQueryExtension");
    xss.bind(x.ScreenSaverAllocInfo, "XScreenSaverAllocInfo");
    xss.bind(x.ScreenSaverQueryInfo, "XScreenSaverQueryInfo");
    x11_xcb.bind(x.GetXCBConnection, "XGetXCBConnection");
    // A partly loaded libX11 is treated as missing.
    if (!x.OpenDisplay || !x.CloseDisplay || !x.Flush || !x.Sync || !x.DefaultRootWindow || !x.InternAtom
        || !x.GetWindowProperty || !x.Free || !x.GetWindowAttributes || !x.TranslateCoordinates || !x.SetErrorHandler
        || !x.WarpPointer || !x.MoveWindow || !x.ChangeProperty || !x.GetWMName || !x.Utf8TextPropertyToTextList
        || !x.FreeStringList || !x.Pending || !x.NextEvent)
        x = Xlib{};
    if (!x.ShapeQueryExtension || !x.ShapeCombineRectangles)
        x.ShapeQueryExtension = nullptr, x.ShapeCombineRectangles = nullptr;
    if (!x.ScreenSaverQueryExtension || !x.ScreenSaverAllocInfo || !x.ScreenSaverQueryInfo)
        x.ScreenSaverQueryExtension = nullptr, x.ScreenSaverAllocInfo = nullptr, x.ScreenSaverQueryInfo = nullptr;
    return x;
}

std::atomic<bool> trapped_error{false};

int record_error(Display*, XErrorEvent*)
{
    trapped_error = true;
    return 0;
}

} // namespace

const Xlib& xlib()
{
    static const Xlib loaded = load();
    return loaded;
}

std::recursive_mutex& x_mutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

Display* x_display()
{
    static Display* display = [] {
        const Xlib& x = xlib();
        if (!x.has_core())
            return static_cast<Display*>(nullptr);
        // An X error on this connection (a window that has just gone, say) is noted, never the
        // end of the program, as Xlib's own handler would make it.
        x.SetErrorHandler(record_error);
        return x.OpenDisplay(nullptr);
    }();
    return display;
}

namespace {

std::function<void()>& events_read_in()
{
    static std::function<void()> waiting; // guarded by x_mutex()
    return waiting;
}

} // namespace

void x_on_events_read_in(std::function<void()> waiting)
{
    std::lock_guard lock(x_mutex());
    events_read_in() = std::move(waiting);
}

namespace xlib_detail {

void begin_trap()
{
    x_mutex().lock();
    trapped_error = false;
}

bool end_trap(Display* display)
{
    if (display) {
        xlib().Sync(display, False);
        if (events_read_in() && xlib().Pending(display) > 0)
            events_read_in()();
    }
    bool ok = !trapped_error.exchange(false);
    x_mutex().unlock();
    return ok;
}

} // namespace xlib_detail
