#include "platform/window_look.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/x11/xcb_lib.h"

namespace {

bool shaping = false;
bool native_x11 = false; // the toolkit's windows are X windows on the display we talk to

// Qt's own connection to the display.
QNativeInterface::QX11Application* toolkit_x11()
{
    return qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
}

// Qt creates its windows on a connection of its own; a window it has just created may not have
// reached the X server yet. A round trip on Qt's connection makes sure it has, before the window
// is shaped on ours.
void sync_toolkit_connection()
{
    auto* x11 = toolkit_x11();
    if (x11 && x11->display())
        xlib().Sync(x11->display(), False);
}

// Qt follows every move of its window: for each ConfigureNotify it asks the server twice more
// (where the window is, and its frame margins) and wakes both of its threads. The pet's windows
// are moved only by us and never resized or re-shown by Qt after they appear, so Qt needs no
// news of their moves: its connection stops listening to their structure events. Map and Expose
// events are not affected; MapNotify of the first show has been generated before this request
// reaches the server, as both go over Qt's connection in order.
bool stop_toolkit_move_events(Window id)
{
    auto* x11 = toolkit_x11();
    xcb_connection_t* qt = x11 ? x11->connection() : nullptr;
    const Xcb& x = xcb();
    if (!qt || !x.change_window_attributes)
        return false;
    xcb_get_window_attributes_reply_t* attrs =
        x.get_window_attributes_reply(qt, x.get_window_attributes(qt, static_cast<xcb_window_t>(id)), nullptr);
    if (!attrs)
        return false;
    const std::uint32_t mask = attrs->your_event_mask & ~static_cast<std::uint32_t>(XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    std::free(attrs);
    x.change_window_attributes(qt, static_cast<xcb_window_t>(id), XCB_CW_EVENT_MASK, &mask);
    x.flush(qt);
    return true;
}

} // namespace

void move_window(QWidget* win, int x, int y)
{
    Display* display = x_display();
    // Before it is shown the toolkit places the window itself when it maps it.
    if (!native_x11 || !win->isVisible()) {
        win->move(x, y);
        return;
    }
    // A move on the program's own connection is one request without a reply and without any
    // event for Qt; Qt's own move adds size hints and round trips each time.
    const Window id = static_cast<Window>(win->winId());
    if (!win->property("pinchlet-moved-by-us").toBool()) {
        if (!stop_toolkit_move_events(id)) {
            win->move(x, y);
            return;
        }
        win->setProperty("pinchlet-moved-by-us", true);
    }
    std::lock_guard lock(x_mutex());
    xlib().MoveWindow(display, id, x, y);
    xlib().Flush(display);
}

void prepare_toolkit()
{
    // Device pixels throughout, as the desktop tools report them; the xcb platform also under
    // XWayland.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    if (!std::getenv("QT_ENABLE_HIGHDPI_SCALING"))
        setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
}

void init_window_shaping()
{
    const Xlib& x = xlib();
    native_x11 = QGuiApplication::platformName() == "xcb" && x_display();
    Display* display = x_display();
    if (!native_x11 || !x.has_shape())
        return;
    int event_base = 0;
    int error_base = 0;
    std::lock_guard lock(x_mutex());
    shaping = x.ShapeQueryExtension(display, &event_base, &error_base);
}

bool shaping_on()
{
    return shaping;
}

std::string make_transparent(QWidget*)
{
    // No colour key and no transparent background without a compositor: the shape clips the
    // dark background away.
    return "#1d1c1a";
}

void shape_window(QWidget* win, const std::vector<ShapeRect>& rects)
{
    if (!shaping)
        return;
    Display* display = x_display();
    const Window id = static_cast<Window>(win->winId());
    if (!win->property("pinchlet-known-to-server").toBool()) {
        sync_toolkit_connection();
        win->setProperty("pinchlet-known-to-server", true);
    }
    // The window's size in device pixels may exceed its logical size under Qt's scaling.
    const qreal ratio = win->windowHandle() ? win->windowHandle()->devicePixelRatio() : 1.0;
    std::vector<XRectangle> xrects;
    xrects.reserve(rects.size());
    for (const ShapeRect& r : rects) {
        auto scaled = [ratio](int v) { return static_cast<int>(std::lround(v * ratio)); };
        const int x0 = scaled(r.x), y0 = scaled(r.y);
        xrects.push_back({static_cast<short>(x0), static_cast<short>(y0),
                          static_cast<unsigned short>(scaled(r.x + r.w) - x0),
                          static_cast<unsigned short>(scaled(r.y + r.h) - y0)});
    }
    const bool ok = id != 0 && x_checked([&] {
                        xlib().ShapeCombineRectangles(display, id, ShapeBounding, 0, 0, xrects.data(),
                                                      static_cast<int>(xrects.size()), ShapeSet, Unsorted);
                        xlib().Flush(display);
                    });
    if (!ok)
        shaping = false;
}
