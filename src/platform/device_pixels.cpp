#include "platform/device_pixels.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <limits>

namespace {

struct ScreenScale {
    QRect toolkit; // the screen in the toolkit's pixels
    QRect device;  // and in device pixels, from the same top-left corner
    double ratio = 1.0;
};

std::vector<ScreenScale> screen_scales()
{
    std::vector<ScreenScale> all;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        const double ratio = screen->devicePixelRatio() > 0 ? screen->devicePixelRatio() : 1.0;
        all.push_back({g,
                       QRect(g.topLeft(),
                             QSize(static_cast<int>(std::lround(g.width() * ratio)),
                                   static_cast<int>(std::lround(g.height() * ratio)))),
                       ratio});
    }
    return all;
}

// The screen that holds the point, or the nearest one, in the pixels `rect` gives.
const ScreenScale* screen_at(const std::vector<ScreenScale>& all, QPoint p, QRect ScreenScale::*rect)
{
    const ScreenScale* best = nullptr;
    long long best_distance = std::numeric_limits<long long>::max();
    for (const ScreenScale& s : all) {
        const QRect& r = s.*rect;
        const long long dx = p.x() < r.left() ? r.left() - p.x() : p.x() > r.right() ? p.x() - r.right() : 0;
        const long long dy = p.y() < r.top() ? r.top() - p.y() : p.y() > r.bottom() ? p.y() - r.bottom() : 0;
        if (dx * dx + dy * dy < best_distance) {
            best = &s;
            best_distance = dx * dx + dy * dy;
        }
    }
    return best;
}

int scaled(int v, int origin, double factor)
{
    return static_cast<int>(std::lround(origin + (v - origin) * factor));
}

} // namespace

QPoint to_device(QPoint toolkit)
{
    const auto all = screen_scales();
    const ScreenScale* s = screen_at(all, toolkit, &ScreenScale::toolkit);
    if (!s || s->ratio == 1.0)
        return toolkit;
    const QPoint o = s->toolkit.topLeft();
    return {scaled(toolkit.x(), o.x(), s->ratio), scaled(toolkit.y(), o.y(), s->ratio)};
}

QPoint from_device(QPoint device)
{
    const auto all = screen_scales();
    const ScreenScale* s = screen_at(all, device, &ScreenScale::device);
    if (!s || s->ratio == 1.0)
        return device;
    const QPoint o = s->device.topLeft();
    return {scaled(device.x(), o.x(), 1.0 / s->ratio), scaled(device.y(), o.y(), 1.0 / s->ratio)};
}

QRect from_device(const QRect& device)
{
    const auto all = screen_scales();
    const ScreenScale* s = screen_at(all, device.topLeft(), &ScreenScale::device);
    if (!s || s->ratio == 1.0)
        return device;
    // Both corners by the screen of the top-left one, as the toolkit places a window.
    const QPoint o = s->device.topLeft();
    const double f = 1.0 / s->ratio;
    const int left = scaled(device.x(), o.x(), f), top = scaled(device.y(), o.y(), f);
    return {left, top, scaled(device.x() + device.width(), o.x(), f) - left,
            scaled(device.y() + device.height(), o.y(), f) - top};
}

int to_device(int length, double ratio)
{
    return static_cast<int>(std::lround(length * ratio));
}
