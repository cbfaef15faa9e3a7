#include "own_windows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace ownwin {

namespace {

template <typename F> bool eventually(F done, std::chrono::seconds limit)
{
    for (auto end = std::chrono::steady_clock::now() + limit; !done();) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

bool contains(const std::vector<Window>& list, Window window)
{
    return std::find(list.begin(), list.end(), window) != list.end();
}

} // namespace

Platform frame_top(const WindowSpec& spec, const Extents& e)
{
    return {spec.x + 8, spec.x + spec.width + e.left + e.right - 8, spec.y};
}

OwnWindows::OwnWindows() : display_(XOpenDisplay(nullptr))
{
    if (display_)
        root_ = DefaultRootWindow(display_);
}

OwnWindows::~OwnWindows()
{
    if (display_)
        XCloseDisplay(display_);
}

Window OwnWindows::open(const WindowSpec& spec)
{
    Window w = XCreateSimpleWindow(display_, root_, spec.x, spec.y, static_cast<unsigned>(spec.width),
                                   static_cast<unsigned>(spec.height), 0, 0, 0);
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = spec.x, hints.y = spec.y, hints.width = spec.width, hints.height = spec.height;
    XSetWMNormalHints(display_, w, &hints);
    static const char* const property[] = {"_NET_WM_NAME", "WM_NAME", "WM_NAME"};
    static const char* const type[] = {"UTF8_STRING", "STRING", "COMPOUND_TEXT"};
    auto in = static_cast<int>(spec.title_in);
    set_text(w, property[in], type[in], spec.title);
    XMapWindow(display_, w);
    opened_.push_back(w);
    return w;
}

void OwnWindows::set_text(Window window, const char* property, const char* type, const std::string& text)
{
    XChangeProperty(display_, window, XInternAtom(display_, property, False), XInternAtom(display_, type, False), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
}

void OwnWindows::retitle(Window window, const std::string& title)
{
    set_text(window, "_NET_WM_NAME", "UTF8_STRING", title);
    XSync(display_, False);
}

bool OwnWindows::move_resize(Window window, const WindowSpec& spec)
{
    // The window manager places the frame at the asked corner (north-west gravity).
    Extents e = extents(window);
    XMoveResizeWindow(display_, window, spec.x, spec.y, static_cast<unsigned>(spec.width),
                      static_cast<unsigned>(spec.height));
    XSync(display_, False);
    return eventually(
        [&] {
            XWindowAttributes a;
            int x = 0, y = 0;
            Window child = 0;
            return XGetWindowAttributes(display_, window, &a)
                && XTranslateCoordinates(display_, window, root_, 0, 0, &x, &y, &child) && a.width == spec.width
                && a.height == spec.height && x == spec.x + e.left && y == spec.y + e.top;
        },
        std::chrono::seconds(10));
}

void OwnWindows::close(Window window)
{
    XDestroyWindow(display_, window);
    XSync(display_, False);
}

Window OwnWindows::gone_window()
{
    Window w = XCreateSimpleWindow(display_, root_, 0, 0, 10, 10, 0, 0, 0);
    close(w);
    return w;
}

void OwnWindows::iconify(Window window)
{
    XIconifyWindow(display_, window, DefaultScreen(display_));
    XSync(display_, False);
    eventually(
        [&] {
            XWindowAttributes a;
            return XGetWindowAttributes(display_, window, &a) && a.map_state != IsViewable;
        },
        std::chrono::seconds(10));
}

std::vector<unsigned long> OwnWindows::property(Window window, const char* name, Atom type, long max)
{
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display_, window, XInternAtom(display_, name, False), 0, max, False, type, &actual, &format,
                       &count, &after, &data);
    std::vector<unsigned long> values;
    if (data && actual == type && format == 32)
        values.assign(reinterpret_cast<unsigned long*>(data), reinterpret_cast<unsigned long*>(data) + count);
    if (data)
        XFree(data);
    return values;
}

std::vector<Window> OwnWindows::client_list()
{
    return property(root_, "_NET_CLIENT_LIST", XA_WINDOW, 65536);
}

void OwnWindows::set_client_list(const std::vector<Window>& windows)
{
    XChangeProperty(display_, root_, XInternAtom(display_, "_NET_CLIENT_LIST", False), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(windows.data()), static_cast<int>(windows.size()));
    XSync(display_, False);
}

Extents OwnWindows::extents(Window window)
{
    auto e = property(window, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4);
    e.resize(4, 0);
    return {int(e[0]), int(e[1]), int(e[2]), int(e[3])};
}

bool OwnWindows::wait_managed(const std::vector<Window>& windows)
{
    XSync(display_, False);
    return eventually(
        [&] {
            auto listed = client_list();
            return std::all_of(windows.begin(), windows.end(), [&](Window w) { return contains(listed, w); })
                && std::all_of(windows.begin(), windows.end(),
                               [&](Window w) { return property(w, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4).size() == 4; });
        },
        std::chrono::seconds(30));
}

bool OwnWindows::wait_only_own()
{
    return eventually(
        [&] {
            auto listed = client_list();
            return std::all_of(listed.begin(), listed.end(), [&](Window w) { return contains(opened_, w); });
        },
        std::chrono::seconds(10));
}

} // namespace ownwin
