#include "platform/window_look.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/device_pixels.h"
#include "platform/x11/x_compositing.h"
#include "platform/x11/x_window_record.h"
#include "platform/x11/xcb_lib.h"

namespace {

bool shaping = false;
bool native_x11 = false; // the toolkit's windows are X windows on the display we talk to
// Requests on our connection wait for the event loop's next turn: moves, shapes and pictures as
// xcb requests; shapes in Xlib's own buffer where libxcb-shape is missing.
bool unflushed_xcb = false;
bool unflushed_xlib = false;

// The moves, shapes and pictures of one turn of the event loop (a tick moves every window of the
// pet, and every few ticks shows a new step) go to the server together, in one write, when the
// loop next turns. Through xcb that write is all; Xlib's flush, which Xlib's requests need (xcb's
// does not take Xlib's buffer), sends xcb's pending requests first and then looks for events, two
// reads more.
void flush_now()
{
    if (!unflushed_xcb && !unflushed_xlib)
        return;
    std::lock_guard lock(x_mutex());
    xcb_connection_t* connection = x_xcb_connection();
    if (unflushed_xlib || !connection)
        xlib().Flush(x_display());
    if (connection)
        xcb().flush(connection); // nothing to write when Xlib's flush has sent it all
    unflushed_xcb = unflushed_xlib = false;
}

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

// Qt's connection stops listening to these events of the window; false when it cannot.
bool stop_toolkit_events(Window id, std::uint32_t events)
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
    const std::uint32_t mask = attrs->your_event_mask & ~events;
    std::free(attrs);
    x.change_window_attributes(qt, static_cast<xcb_window_t>(id), XCB_CW_EVENT_MASK, &mask);
    x.flush(qt);
    return true;
}

} // namespace

// Qt follows every move of its window: for each ConfigureNotify it asks the server twice more
// (where the window is, and its frame margins) and wakes both of its threads. The pet's windows
// are moved only by us and never resized or re-shown by Qt after they appear, so Qt needs no
// news of their moves: its connection stops listening to their structure events. MapNotify of the
// first show has been generated before this request reaches the server, as both go over Qt's
// connection in order. The place is in the toolkit's pixels, as the toolkit's own move takes it.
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
    XWindowRecord& record = x_window_record(win, id);
    if (!record.moved_by_us) {
        if (!stop_toolkit_events(id, XCB_EVENT_MASK_STRUCTURE_NOTIFY)) {
            win->move(x, y);
            return;
        }
        record.moved_by_us = true;
    }
    // X's coordinates are 16-bit: a window sent far away stays far away.
    const QPoint device = to_device({x, y});
    auto x16 = [](int v) { return std::clamp(v, -32768, 32767); };
    const std::pair at16{x16(device.x()), x16(device.y())};
    // A move the server has already made is not sent again.
    if (record.at == at16)
        return;
    record.at = at16;
    std::lock_guard lock(x_mutex());
    xcb_connection_t* connection = x_xcb_connection();
    if (connection && xcb().configure_window) {
        const std::uint32_t at[] = {static_cast<std::uint32_t>(at16.first), static_cast<std::uint32_t>(at16.second)};
        xcb().configure_window(connection, static_cast<xcb_window_t>(id), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                               at);
    } else {
        xlib().MoveWindow(display, id, at16.first, at16.second);
    }
    unflushed_xcb = true;
}

namespace {

// The window's top-level ancestor: the window manager's frame around a managed window.
Window frame_of(Display* display, Window id)
{
    const Xlib& x = xlib();
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!x.QueryTree(display, id, &root, &parent, &children, &count))
            return 0;
        if (children)
            x.Free(children);
        if (parent == root || parent == 0)
            return id;
        id = parent;
    }
}

} // namespace

// The pet's windows are unmanaged and always above the managed ones, and a window manager raises a
// managed dialog only among the windows it manages: the pet's window goes below the dialog's frame.
void keep_inactive(QWidget*)
{
    // The window flags ask for it already (no focus).
}

std::uintptr_t keyboard_window()
{
    return 0; // the pet's windows never take the keyboard here
}

void give_back_keyboard(std::uintptr_t)
{
}

void keep_behind(QWidget* win, QWidget* dialog)
{
    if (!native_x11 || !win->isVisible() || !dialog->isVisible())
        return;
    sync_toolkit_connection(); // both windows exist on the server before ours names them
    Display* display = x_display();
    x_checked([&] {
        const Window frame = frame_of(display, static_cast<Window>(dialog->winId()));
        if (!frame)
            return;
        XWindowChanges changes{};
        changes.sibling = frame;
        changes.stack_mode = Below;
        xlib().ConfigureWindow(display, static_cast<Window>(win->winId()), CWSibling | CWStackMode, &changes);
    });
}

void prepare_toolkit()
{
    // The xcb platform, also under XWayland. The toolkit's scaling stays as the desktop asks for
    // it (Xft.dpi, QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS): the crab, its bubbles and its menu
    // grow with the screen's scale as one.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "xcb", 1);
}

void init_window_shaping()
{
    const Xlib& x = xlib();
    native_x11 = QGuiApplication::platformName() == "xcb" && x_display();
    Display* display = x_display();
    if (!native_x11 || !x.has_shape())
        return;
    // The loop turns before it waits for the next event, and when it is run by hand.
    if (auto* loop = QAbstractEventDispatcher::instance()) {
        QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock, loop, flush_now);
        QObject::connect(loop, &QAbstractEventDispatcher::awake, loop, flush_now);
    }
    int event_base = 0;
    int error_base = 0;
    std::lock_guard lock(x_mutex());
    shaping = x.ShapeQueryExtension(display, &event_base, &error_base);
}

bool shaping_on()
{
    return shaping;
}

std::string make_transparent(QWidget* win)
{
    // Without a compositing manager there is no transparent background: the shape clips the dark
    // background away. Under one the window gets a visual with alpha (32 bits) and a fully
    // transparent background, for compositors that draw a window's whole rectangle whatever its
    // shape (wlroots); the shape stays, for the input it clips and for the others.
    if (!native_x11 || !compositing_manager_runs())
        return "#1d1c1a";
    win->setAttribute(Qt::WA_TranslucentBackground);
    return "#00000000";
}

void shape_window(QWidget* win, const std::vector<ShapeRect>& rects)
{
    if (!shaping)
        return;
    Display* display = x_display();
    const Window id = static_cast<Window>(win->winId());
    // The first shape of a window waits for the server's answer: a server that offers the
    // extension but refuses it is found there, and shaping is switched off. Later shapes of the
    // window go out without waiting (an error then, such as a window already gone, is only noted
    // by the connection's error handler): the pet reshapes its windows several times a second.
    XWindowRecord& record = x_window_record(win, id);
    const bool first = !record.shaped;
    if (first)
        sync_toolkit_connection();
    // The window's size in device pixels may exceed its logical size under Qt's scaling.
    const qreal ratio = win->windowHandle() ? win->windowHandle()->devicePixelRatio() : 1.0;
    std::vector<XRectangle> xrects;
    xrects.reserve(rects.size());
    for (const ShapeRect& r : rects) {
        const int x0 = to_device(r.x, ratio), y0 = to_device(r.y, ratio);
        xrects.push_back({static_cast<short>(x0), static_cast<short>(y0),
                          static_cast<unsigned short>(to_device(r.x + r.w, ratio) - x0),
                          static_cast<unsigned short>(to_device(r.y + r.h, ratio) - y0)});
    }
    auto send = [&] {
        xlib().ShapeCombineRectangles(display, id, ShapeBounding, 0, 0, xrects.data(), static_cast<int>(xrects.size()),
                                      ShapeSet, Unsorted);
    };
    if (id == 0) {
        shaping = false;
    } else if (!first) {
        std::lock_guard lock(x_mutex());
        xcb_connection_t* connection = x_xcb_connection();
        if (connection && xcb().shape_rectangles) {
            // With the moves, in xcb's one write at the loop's turn (same layout as XRectangle).
            static_assert(sizeof(XRectangle) == sizeof(xcb_rectangle_t)
                          && offsetof(XRectangle, width) == offsetof(xcb_rectangle_t, width));
            xcb().shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED,
                                   static_cast<xcb_window_t>(id), 0, 0, static_cast<std::uint32_t>(xrects.size()),
                                   reinterpret_cast<const xcb_rectangle_t*>(xrects.data()));
            unflushed_xcb = true;
        } else {
            send();
            unflushed_xlib = true;
        }
    } else if (x_checked(send)) {
        record.shaped = true;
    } else {
        shaping = false;
    }
}

// The picture goes to the server as a pixmap that becomes the window's background; the server
// clears the window to it at once and repaints from it whatever part is uncovered later, the
// parts a new shape adds included. Qt would otherwise answer each of those exposures with a
// second upload of every exposed rectangle (a new shape exposes a handful of leg cells), so Qt's
// connection stops listening to the window's exposures once it is on screen (and to its changes of
// visibility, which every shape that empties or fills the window brings, and which would wake
// Qt's event thread and then the program for nothing): its first Expose
// has been generated by then, as the map and this request go over Qt's connection in order.
bool hand_picture_to_system(QWidget* win, const QImage& picture)
{
    auto* x11 = toolkit_x11();
    xcb_connection_t* qt = x11 ? x11->connection() : nullptr;
    const Xcb& x = xcb();
    if (!native_x11 || !qt || !x.has_pictures() || !x.get_geometry)
        return false;
    const QWindow* handle = win->windowHandle();
    if (handle && handle->devicePixelRatio() != 1.0)
        return false;
    const auto id = static_cast<xcb_window_t>(win->winId());
    XWindowRecord& record = x_window_record(win, id);
    if (record.depth == 0) {
        // Asked on Qt's connection, which made the window: once answered, the window is on the
        // server for requests on ours.
        xcb_get_geometry_reply_t* geometry = x.get_geometry_reply(qt, x.get_geometry(qt, id), nullptr);
        if (!geometry)
            return false;
        record.depth = geometry->depth;
        std::free(geometry);
    }
    const std::uint8_t depth = record.depth;
    // 32-bit pixels as the server keeps them for 24 and 32 bit windows, one request's worth.
    constexpr qsizetype MAX_UPLOAD = 200 * 1024;
    if ((depth != 24 && depth != 32) || picture.format() != QImage::Format_ARGB32_Premultiplied
        || picture.sizeInBytes() > MAX_UPLOAD || picture.bytesPerLine() != picture.width() * 4)
        return false;
    {
        std::lock_guard lock(x_mutex());
        xcb_connection_t* out = picture_connection();
        // A window shows a few pictures in turn (the steps of a walk): each is sent once and kept
        // on the server while it is among the last few shown.
        constexpr std::size_t KEPT = 8;
        auto& kept = record.pictures;
        const auto key = static_cast<std::int64_t>(picture.cacheKey());
        auto it = std::find_if(kept.begin(), kept.end(), [key](const auto& k) { return k.first == key; });
        if (it != kept.end()) {
            std::rotate(it, it + 1, kept.end()); // the most recent last
        } else {
            if (kept.size() == KEPT) {
                x.free_pixmap(out, kept.front().second); // a window keeps its background as long as it needs it
                kept.erase(kept.begin());
            }
            const auto w = static_cast<std::uint16_t>(picture.width());
            const auto h = static_cast<std::uint16_t>(picture.height());
            const xcb_pixmap_t pixmap = x.generate_id(out);
            x.create_pixmap(out, depth, pixmap, id, w, h);
            const xcb_gcontext_t gc = x.generate_id(out);
            x.create_gc(out, gc, pixmap, 0, nullptr);
            x.put_image(out, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, w, h, 0, 0, 0, depth,
                        static_cast<std::uint32_t>(picture.sizeInBytes()), picture.constBits());
            x.free_gc(out, gc);
            kept.emplace_back(key, pixmap);
        }
        x.change_window_attributes(out, id, XCB_CW_BACK_PIXMAP, &kept.back().second);
        x.clear_area(out, 0, id, 0, 0, 0, 0);
        // With the tick's moves and shapes, in one write at the loop's turn.
        if (out == qt)
            x.flush(qt);
        else
            unflushed_xcb = true;
    }
    if (!win->isVisible())
        return false;
    if (!record.pictured) {
        if (!stop_toolkit_events(id, XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_VISIBILITY_CHANGE))
            return false;
        record.pictured = true;
    }
    return true;
}
