#include "x_inspect.h"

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

XWindowAttributes attributes(unsigned long window)
{
    XConnection x;
    XWindowAttributes attrs{};
    if (x.display)
        XGetWindowAttributes(x.display, window, &attrs);
    return attrs;
}

} // namespace

namespace xinspect {

long shape_area(unsigned long window, bool input)
{
    XConnection x;
    if (!x.display)
        return -1;
    int count = 0, ordering = 0;
    XRectangle* rects = XShapeGetRectangles(x.display, window, input ? ShapeInput : ShapeBounding, &count, &ordering);
    long area = 0;
    for (int i = 0; i < count; ++i)
        area += static_cast<long>(rects[i].width) * rects[i].height;
    if (rects)
        XFree(rects);
    return area;
}

bool override_redirect(unsigned long window)
{
    return attributes(window).override_redirect;
}

bool viewable(unsigned long window)
{
    return attributes(window).map_state == IsViewable;
}

} // namespace xinspect
