// Every pet window is one kind of window: two of them side by side on the real X server are
// shaped to their cells, unmanaged (so in no taskbar or pager), never focused, and move.
#include <gtest/gtest.h>

#include <QApplication>

#include <chrono>
#include <string>
#include <utility>

#include "app/picture_window.h"
#include "core/crab_size.h"
#include "core/sprites.h"
#include "eventually.h"
#include "platform/window_look.h"

// After every other header: X11 defines None, Bool, Status and more.
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

namespace {

struct XConnection {
    Display* display = XOpenDisplay(nullptr);
    ~XConnection()
    {
        if (display)
            XCloseDisplay(display);
    }
};

// Where the window is on the screen, once the server has it at `expected` (moves travel on the
// program's own connection, so this one may see them a moment later), or at a deadline only a
// fault reaches.
QPoint on_root(Display* d, Window w, QPoint expected)
{
    QPoint at;
    eventually(std::chrono::seconds(60), [&] {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
        at = {x, y};
        return at == expected;
    });
    return at;
}

// The area of a window's shape of the given kind.
long shape_area(Display* d, Window w, int kind)
{
    int count = 0, ordering = 0;
    XRectangle* rects = XShapeGetRectangles(d, w, kind, &count, &ordering);
    long area = 0;
    for (int i = 0; i < count; ++i)
        area += static_cast<long>(rects[i].width) * rects[i].height;
    if (rects)
        XFree(rects);
    return area;
}

void settle()
{
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
}

} // namespace

TEST(PictureWindows, TwoCoexistShapedUnmanagedAndMoving)
{
    prepare_toolkit();
    int argc = 1;
    char name[] = "pinchlet-test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    init_window_shaping();
    ASSERT_TRUE(shaping_on());

    PictureWindow crab(nullptr, CrabSize().width(), CrabSize().height());
    PictureWindow critter(nullptr, CrabSize().width(), CrabSize().height(), PictureWindow::Clicks::pass_through);
    for (PictureWindow* w : {&crab, &critter}) {
        w->show();
        w->show_cells(IDLE, COLORS, CELL_PX);
    }
    move_window(&crab, 100, 200);
    move_window(&critter, 300, 400);
    settle();

    XConnection x;
    ASSERT_NE(x.display, nullptr);
    XSync(x.display, False);
    long cells_area = 0;
    for (const ShapeRect& r : sprite_cells::_grid_rects(IDLE, CELL_PX))
        cells_area += static_cast<long>(r.w) * r.h;
    for (PictureWindow* w : {&crab, &critter}) {
        const Window id = w->winId();
        XWindowAttributes attrs{};
        ASSERT_TRUE(XGetWindowAttributes(x.display, id, &attrs));
        EXPECT_TRUE(attrs.override_redirect) << "not managed: no frame, no taskbar or pager entry";
        EXPECT_EQ(attrs.map_state, IsViewable);
        EXPECT_EQ(shape_area(x.display, id, ShapeBounding), cells_area) << "clipped to the crab's cells";
        EXPECT_EQ(w->windowTitle(), "pinchlet-pet");
    }
    EXPECT_GT(shape_area(x.display, crab.winId(), ShapeInput), 0) << "the crab takes clicks";
    EXPECT_EQ(shape_area(x.display, critter.winId(), ShapeInput), 0) << "clicks pass through the critter";
    EXPECT_EQ(on_root(x.display, crab.winId(), {100, 200}), QPoint(100, 200));
    EXPECT_EQ(on_root(x.display, critter.winId(), {300, 400}), QPoint(300, 400));

    move_window(&crab, 640, 480);
    move_window(&critter, 10, 20);
    settle();
    XSync(x.display, False);
    EXPECT_EQ(on_root(x.display, crab.winId(), {640, 480}), QPoint(640, 480));
    EXPECT_EQ(on_root(x.display, critter.winId(), {10, 20}), QPoint(10, 20));

    Window focused = 0;
    int revert = 0;
    XGetInputFocus(x.display, &focused, &revert);
    EXPECT_NE(focused, crab.winId());
    EXPECT_NE(focused, critter.winId());
}

// A move the server has already made is not sent again; any other is, back to an earlier place
// included. Seen on the server: a window put elsewhere behind the program's back stays there while
// the program asks only for the place it has already sent.
TEST(PictureWindows, AMoveTheServerHasIsNotSentAgain)
{
    prepare_toolkit();
    int argc = 1;
    char name[] = "pinchlet-test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    init_window_shaping();

    PictureWindow crab(nullptr, CrabSize().width(), CrabSize().height());
    PictureWindow marker(nullptr, CrabSize().width(), CrabSize().height());
    for (PictureWindow* w : {&crab, &marker}) {
        w->show();
        w->show_cells(IDLE, COLORS, CELL_PX);
    }
    move_window(&crab, 100, 200);
    settle();
    XConnection x;
    ASSERT_NE(x.display, nullptr);
    ASSERT_EQ(on_root(x.display, crab.winId(), {100, 200}), QPoint(100, 200));

    XMoveWindow(x.display, crab.winId(), 500, 500);
    XSync(x.display, False);
    move_window(&crab, 100, 200);
    // Moves go out in order: once the marker's has arrived, one of the crab's sent before it has too.
    move_window(&marker, 7, 7);
    settle();
    ASSERT_EQ(on_root(x.display, marker.winId(), {7, 7}), QPoint(7, 7));
    EXPECT_EQ(on_root(x.display, crab.winId(), {500, 500}), QPoint(500, 500)) << "the same move was sent again";

    const QPoint places[] = {{300, 300}, {100, 200}, {300, 300}};
    for (const QPoint at : places) {
        move_window(&crab, at.x(), at.y());
        settle();
        EXPECT_EQ(on_root(x.display, crab.winId(), at), at);
    }
}

// A window that shows a few pictures in turn shows each as it was painted, the second time too,
// and clipped to its cells as soon as the event loop turns.
TEST(PictureWindows, APictureShownAgainShowsAsItWasPainted)
{
    prepare_toolkit();
    int argc = 1;
    char name[] = "pinchlet-test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    init_window_shaping();

    // A cell of the crab's body in one step of its walk that is empty in the other.
    int row = -1, col = -1;
    for (int r = 0; r < static_cast<int>(WALK1.size()) && row < 0; ++r)
        for (int c = 0; c < static_cast<int>(WALK1[r].size()); ++c)
            if (WALK1[r][c] != '.' && WALK2[r][c] == '.') {
                row = r;
                col = c;
                break;
            }
    ASSERT_GE(row, 0);

    PictureWindow crab(nullptr, CrabSize().width(), CrabSize().height());
    crab.show();
    move_window(&crab, 200, 200);
    XConnection x;
    ASSERT_NE(x.display, nullptr);
    const QColor cell_colour(QString::fromStdString(COLORS.at(WALK1[row][col])));
    const SpriteGrid* steps[] = {&WALK1, &WALK2, &WALK1, &WALK2, &WALK1};
    // The window's own pixel where the cell is (within its shape or not), and its shape's area.
    const auto shown = [&] {
        XImage* image =
            XGetImage(x.display, crab.winId(), col * CELL_PX + 1, row * CELL_PX + 1, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return std::pair{QColor(), 0L};
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        const QColor colour(static_cast<int>((pixel >> 16) & 0xff), static_cast<int>((pixel >> 8) & 0xff),
                            static_cast<int>(pixel & 0xff));
        return std::pair{colour, shape_area(x.display, crab.winId(), ShapeBounding)};
    };
    for (const SpriteGrid* step : steps) {
        SCOPED_TRACE(step == &WALK1 ? "WALK1" : "WALK2");
        crab.show_cells(*step, COLORS, CELL_PX);
        settle();
        long cells_area = 0;
        for (const ShapeRect& r : sprite_cells::_grid_rects(*step, CELL_PX))
            cells_area += static_cast<long>(r.w) * r.h;
        // Our requests and the program's travel on two connections: wait until the server has the
        // program's, with a deadline only a fault reaches.
        std::pair<QColor, long> now;
        eventually(std::chrono::seconds(60), [&] {
            now = shown();
            return (now.first == cell_colour) == (step == &WALK1) && now.second == cells_area;
        });
        EXPECT_EQ(now.first == cell_colour, step == &WALK1) << "the picture shown";
        EXPECT_EQ(now.second, cells_area) << "its shape came with it";
    }
}

// Under a compositing manager (here the test's own connection owns its selection) a pet window has
// a visual with alpha: its picture is premultiplied ARGB on a fully transparent background, and it
// is shaped to its cells all the same, unmanaged and unfocused. Without one, nothing changes: 24
// bits, the dark background clipped by the shape.
TEST(PictureWindows, UnderACompositingManagerTheBackgroundIsTransparentAndTheShapeStays)
{
    XConnection manager;
    ASSERT_NE(manager.display, nullptr);
    const std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(manager.display));
    const Atom cm = XInternAtom(manager.display, selection.c_str(), False);
    ASSERT_EQ(XGetSelectionOwner(manager.display, cm), 0UL) << "a compositing manager runs on the test's display";
    const Window owner = XCreateSimpleWindow(manager.display, DefaultRootWindow(manager.display), 0, 0, 1, 1, 0, 0, 0);

    prepare_toolkit();
    int argc = 1;
    char name[] = "pinchlet-test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    init_window_shaping();
    XConnection x;
    ASSERT_NE(x.display, nullptr);
    long cells_area = 0;
    for (const ShapeRect& r : sprite_cells::_grid_rects(IDLE, CELL_PX))
        cells_area += static_cast<long>(r.w) * r.h;
    // A cell of the crab's body, and a corner outside its cells.
    int row = -1, col = -1;
    for (int r = 0; r < static_cast<int>(IDLE.size()) && row < 0; ++r)
        for (int c = 0; c < static_cast<int>(IDLE[r].size()); ++c)
            if (COLORS.count(IDLE[r][c])) {
                row = r;
                col = c;
                break;
            }
    ASSERT_GE(row, 0);
    ASSERT_EQ(COLORS.count(IDLE[0][0]), 0U);
    const QColor cell(QString::fromStdString(COLORS.at(IDLE[row][col])));
    const unsigned long cell_pixel = cell.rgb() & 0xffffffUL;

    const struct {
        bool managed;
        int depth;
        unsigned long body; // the pixel of a body cell, alpha in the top byte of a 32-bit one
    } cases[] = {{true, 32, 0xff000000UL | cell_pixel}, {false, 24, cell_pixel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.managed ? "under a compositing manager" : "without one");
        XSetSelectionOwner(manager.display, cm, c.managed ? owner : 0, CurrentTime);
        XSync(manager.display, False);
        PictureWindow crab(nullptr, CrabSize().width(), CrabSize().height());
        crab.show();
        crab.show_cells(IDLE, COLORS, CELL_PX);
        move_window(&crab, 100, 100);
        settle();
        const Window id = crab.winId();
        XWindowAttributes attrs{};
        ASSERT_TRUE(XGetWindowAttributes(x.display, id, &attrs));
        EXPECT_EQ(attrs.depth, c.depth);
        EXPECT_TRUE(attrs.override_redirect);
        // The picture arrives on the program's connection: wait for it, with a deadline only a
        // fault reaches.
        const auto pixel_at = [&](int px, int py) {
            XImage* image = XGetImage(x.display, id, px, py, 1, 1, AllPlanes, ZPixmap);
            if (!image)
                return ~0UL;
            const unsigned long pixel = XGetPixel(image, 0, 0);
            XDestroyImage(image);
            return pixel;
        };
        unsigned long body = 0;
        eventually(std::chrono::seconds(60),
                   [&] { return (body = pixel_at(col * CELL_PX + 1, row * CELL_PX + 1)) == c.body; });
        EXPECT_EQ(body, c.body) << "the crab's body, opaque";
        if (c.managed) {
            EXPECT_EQ(pixel_at(1, 1), 0UL) << "around the crab: fully transparent";
        }
        EXPECT_EQ(shape_area(x.display, id, ShapeBounding), cells_area) << "still clipped to the crab's cells";
        Window focused = 0;
        int revert = 0;
        XGetInputFocus(x.display, &focused, &revert);
        EXPECT_NE(focused, id);
    }
    XDestroyWindow(manager.display, owner);
}
