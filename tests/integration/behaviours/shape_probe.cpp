#include "shape_probe.h"

// After every other header: X11 defines None, Bool, Status and more.
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

std::vector<QRect> bounding_shape(unsigned long window)
{
    std::vector<QRect> out;
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return out;
    int count = 0, ordering = 0;
    XRectangle* rects = XShapeGetRectangles(d, window, ShapeBounding, &count, &ordering);
    for (int i = 0; i < count; ++i)
        out.emplace_back(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
    if (rects)
        XFree(rects);
    XCloseDisplay(d);
    return out;
}
