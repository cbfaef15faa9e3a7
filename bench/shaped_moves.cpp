// What moving small shaped windows costs the X server by itself, without the pet or Qt: the floor
// under the critters' figure. Usage:
//   shaped_moves [windows] [seconds] [width] [height]      (5, 10, 36, 24 by default)
// Maps `windows` borderless, override-redirect windows of width x height, each shaped to a crab's
// outline (a body and eight legs) and painted once, then moves every one of them by 6 px every
// 40 ms (one ConfigureWindow each, one flush per tick), as the critters roam. Before the windows
// exist it measures the X server alone over the same length of time. Prints
// "windows moves_per_s x% x_alone% x_us_per_move": the X server's CPU in % of one core, and its
// extra CPU per move in microseconds. Run under scripts/with-desktop.sh.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "x_server_cpu.h"

namespace {

struct Roamer {
    Window id;
    double x, y, dx, dy;
};

// The outline of a small crab scaled to the window: a body over two thirds of the height and
// eight thin legs below it.
std::vector<XRectangle> crab_outline(int w, int h)
{
    const int body_h = h * 2 / 3;
    std::vector<XRectangle> rects{
        {static_cast<short>(w / 8), 0, static_cast<unsigned short>(w - w / 4), static_cast<unsigned short>(body_h)}};
    for (int leg = 0; leg < 8; ++leg)
        rects.push_back({static_cast<short>(w / 8 + leg * (w - w / 4) / 8), static_cast<short>(body_h),
                         static_cast<unsigned short>(std::max(1, w / 18)), static_cast<unsigned short>(h - body_h)});
    return rects;
}

} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 5;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 10;
    const int w = argc > 3 ? std::atoi(argv[3]) : 36;
    const int h = argc > 4 ? std::atoi(argv[4]) : 24;
    Display* d = XOpenDisplay(nullptr);
    if (!d || count < 0 || seconds <= 0 || w < 8 || h < 8) {
        std::fprintf(stderr, "usage: shaped_moves [windows] [seconds] [width] [height] (on an X display)\n");
        return 64;
    }
    const double x_before = x_server_cpu_seconds();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double x_alone = x_server_cpu_seconds() - x_before;

    const int sw = DisplayWidth(d, DefaultScreen(d));
    const int sh = DisplayHeight(d, DefaultScreen(d));
    std::vector<XRectangle> outline = crab_outline(w, h);
    std::vector<Roamer> roamers;
    for (int i = 0; i < count; ++i) {
        XSetWindowAttributes attrs{};
        attrs.override_redirect = True;
        attrs.background_pixel = 0xd97757;
        const double x = (i + 1) * sw / (count + 2.0);
        const double y = (i % 3 + 1) * sh / 5.0;
        const double angle = 0.7 + i * 1.3;
        const Window id = XCreateWindow(d, DefaultRootWindow(d), static_cast<int>(x), static_cast<int>(y),
                                        static_cast<unsigned>(w), static_cast<unsigned>(h), 0, CopyFromParent,
                                        InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attrs);
        XShapeCombineRectangles(d, id, ShapeBounding, 0, 0, outline.data(), static_cast<int>(outline.size()), ShapeSet,
                                Unsorted);
        XMapWindow(d, id);
        roamers.push_back({id, x, y, 6 * std::cos(angle), 6 * std::sin(angle)});
    }
    XSync(d, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    using Clock = std::chrono::steady_clock;
    const auto tick = std::chrono::milliseconds(40);
    const auto start = Clock::now();
    const double x0 = x_server_cpu_seconds();
    long long moves = 0;
    auto next = start;
    while (Clock::now() - start < std::chrono::duration<double>(seconds)) {
        for (Roamer& r : roamers) {
            if (r.x + r.dx < 0 || r.x + r.dx > sw - w)
                r.dx = -r.dx;
            if (r.y + r.dy < 40 || r.y + r.dy > sh - h)
                r.dy = -r.dy;
            r.x += r.dx;
            r.y += r.dy;
            XMoveWindow(d, r.id, static_cast<int>(r.x), static_cast<int>(r.y));
            ++moves;
        }
        XFlush(d);
        next += tick;
        std::this_thread::sleep_until(next);
    }
    XSync(d, False);
    const double x_cpu = x_server_cpu_seconds() - x0;
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%d %.1f %.3f %.3f %.2f\n", count, static_cast<double>(moves) / took, 100 * x_cpu / took,
                100 * x_alone / seconds,
                moves ? 1e6 * (x_cpu - x_alone * took / seconds) / static_cast<double>(moves) : 0.0);
    XCloseDisplay(d);
    return 0;
}
