#include "platform/x11/xlib.h"

#include <dlfcn.h>

#include <atomic>

namespace {

void* open_first(std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL))
            return handle;
    return nullptr;
}

template <typename T>
void bind(void* lib, T& slot, const char* symbol)
{
    slot = lib ? reinterpret_cast<T>(dlsym(lib, symbol)) : nullptr;
}

Xlib load()
{
    Xlib x;
    void* x11 = open_first({"libX11.so.6", "libX11.so"});
    void* xext = open_first({"libXext.so.6", "libXext.so"});
    void* xss = open_first({"libXss.so.1", "libXss.so"});
    void* x11_xcb = open_first({"libX11-xcb.so.1", "libX11-xcb.so"});
    bind(x11, x.OpenDisplay, "XOpenDisplay");
    bind(x11, x.CloseDisplay, "XCloseDisplay");
    bind(x11, x.Flush, "XFlush");
    bind(x11, x.Sync, "XSync");
    bind(x11, x.DefaultRootWindow, "XDefaultRootWindow");
    bind(x11, x.InternAtom, "XInternAtom");
    bind(x11, x.GetWindowProperty, "XGetWindowProperty");
    bind(x11, x.Free, "XFree");
    bind(x11, x.GetWindowAttributes, "XGetWindowAttributes");
    bind(x11, x.TranslateCoordinates, "XTranslateCoordinates");
    bind(x11, x.SetErrorHandler, "XSetErrorHandler");
    bind(x11, x.WarpPointer, "XWarpPointer");
    bind(x11, x.MoveWindow, "XMoveWindow");
    bind(x11, x.ChangeProperty, "XChangeProperty");
    bind(x11, x.GetWMName, "XGetWMName");
    bind(x11, x.Utf8TextPropertyToTextList, "Xutf8TextPropertyToTextList");
    bind(x11, x.FreeStringList, "XFreeStringList");
    bind(xext, x.ShapeQueryExtension, "XShapeQueryExtension");
    bind(xext, x.ShapeCombineRectangles, "XShapeCombineRectangles");
    bind(xss, x.ScreenSaverQueryExtension, "XScreenSaverQueryExtension");
    bind(xss, x.ScreenSaverAllocInfo, "XScreenSaverAllocInfo");
    bind(xss, x.ScreenSaverQueryInfo, "XScreenSaverQueryInfo");
    bind(x11_xcb, x.GetXCBConnection, "XGetXCBConnection");
    // A partly loaded libX11 is treated as missing.
    if (!x.OpenDisplay || !x.CloseDisplay || !x.Flush || !x.Sync || !x.DefaultRootWindow || !x.InternAtom
        || !x.GetWindowProperty || !x.Free || !x.GetWindowAttributes || !x.TranslateCoordinates
        || !x.SetErrorHandler || !x.WarpPointer || !x.MoveWindow || !x.ChangeProperty || !x.GetWMName || !x.Utf8TextPropertyToTextList
        || !x.FreeStringList)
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

namespace xlib_detail {

void begin_trap()
{
    x_mutex().lock();
    trapped_error = false;
}

bool end_trap(Display* display)
{
    if (display)
        xlib().Sync(display, False);
    bool ok = !trapped_error.exchange(false);
    x_mutex().unlock();
    return ok;
}

} // namespace xlib_detail
