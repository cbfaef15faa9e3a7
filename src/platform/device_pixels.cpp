#include "platform/device_pixels.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <cmath>
#include <limits>

namespace {

struct ScreenScale {
    QRect toolkit; // the screen in the toolkit's pixels
    QRect device;  // and in device pixels, from the same top-left corner
    double ratio = 1.0;
};

std::vector<ScreenScale> read_screen_scales()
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

// The screens as last read (every move of a window asks for them): read again once a screen has
// come or gone or changed its place, size or dots per inch, which set its scale. GUI thread only.
struct ScreenCache {
    QPointer<QGuiApplication> app; // the application the screens were read from
    bool fresh = false;
    std::vector<ScreenScale> scales;
};

ScreenCache& screen_cache()
{
    static ScreenCache cache;
    return cache;
}

void mark_stale()
{
    screen_cache().fresh = false;
}

void watch_screen(QScreen* screen)
{
    QObject::connect(screen, &QScreen::geometryChanged, qGuiApp, mark_stale);
    QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, qGuiApp, mark_stale);
    QObject::connect(screen, &QScreen::physicalDotsPerInchChanged, qGuiApp, mark_stale);
}

const std::vector<ScreenScale>& screen_scales()
{
    ScreenCache& cache = screen_cache();
    if (!qGuiApp) {
        cache = ScreenCache{};
        return cache.scales;
    }
    if (cache.app != qGuiApp) {
        cache.app = qGuiApp;
        cache.fresh = false;
        QObject::connect(qGuiApp, &QGuiApplication::screenAdded, qGuiApp, [](QScreen* screen) {
            watch_screen(screen);
            mark_stale();
        });
        QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, qGuiApp, mark_stale);
        QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, qGuiApp, mark_stale);
        for (QScreen* screen : QGuiApplication::screens())
            watch_screen(screen);
    }
    if (!cache.fresh) {
        cache.scales = read_screen_scales();
        cache.fresh = true;
    }
    return cache.scales;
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
    const auto& all = screen_scales();
    const ScreenScale* s = screen_at(all, toolkit, &ScreenScale::toolkit);
    if (!s || s->ratio == 1.0)
        return toolkit;
    const QPoint o = s->toolkit.topLeft();
    return {scaled(toolkit.x(), o.x(), s->ratio), scaled(toolkit.y(), o.y(), s->ratio)};
}

QPoint from_device(QPoint device)
{
    const auto& all = screen_scales();
    const ScreenScale* s = screen_at(all, device, &ScreenScale::device);
    if (!s || s->ratio == 1.0)
        return device;
    const QPoint o = s->device.topLeft();
    return {scaled(device.x(), o.x(), 1.0 / s->ratio), scaled(device.y(), o.y(), 1.0 / s->ratio)};
}

QRect from_device(const QRect& device)
{
    const auto& all = screen_scales();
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
