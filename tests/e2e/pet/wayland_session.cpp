#include "wayland_session.h"

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <X11/Xlib.h>

#include "carry.h"

using namespace std::chrono_literals;

namespace e2e {

NativeWindow::NativeWindow(const std::string& title)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("GDK_BACKEND", "wayland");
    process_.setProcessEnvironment(env);
    process_.start(
        "gjs", {QString(PINCHLET_SOURCE_DIR) + "/tests/support/shell/native_window.js", QString::fromStdString(title)});
}

NativeWindow::~NativeWindow()
{
    process_.kill();
    process_.waitForFinished();
}

std::optional<Window> at_rest(std::chrono::milliseconds limit)
{
    std::optional<Window> last;
    auto still_since = std::chrono::steady_clock::now();
    const bool rested = eventually(limit, [&] {
        auto now = main_window();
        if (!now || !last || now->rect != last->rect)
            still_since = std::chrono::steady_clock::now();
        last = now;
        return last && std::chrono::steady_clock::now() - still_since >= 500ms;
    });
    return rested ? last : std::nullopt;
}

void drag_pet(const Window& /*pet*/, int x, int y)
{
    const char* display = std::getenv("DISPLAY");
    _XDisplay* d = XOpenDisplay(display);
    if (!d)
        return;
    (void)carry(display ? display : "", d, x, y);
    XCloseDisplay(d);
}

bool pet_on_screen()
{
    for (const auto& w : pet_windows())
        if (w.rect.x + w.rect.width > 0 && w.rect.y + w.rect.height > 0 && w.rect.x < 1920 && w.rect.y < 1080)
            return true;
    return false;
}

int crab_pixels(const std::string& png, const xdesk::Rect& r)
{
    const QImage shot(QString::fromStdString(png));
    int n = 0;
    for (int y = std::max(0, r.y); y < std::min(shot.height(), r.y + r.height); ++y)
        for (int x = std::max(0, r.x); x < std::min(shot.width(), r.x + r.width); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // The shell's colour, #DA7756.
            n += std::abs(c.red() - 0xDA) < 12 && std::abs(c.green() - 0x77) < 12 && std::abs(c.blue() - 0x56) < 12;
        }
    return n;
}

int changed_outside_shape(const std::string& before_png, const std::string& now_png, const Window& window)
{
    const QImage before(QString::fromStdString(before_png));
    const QImage now(QString::fromStdString(now_png));
    const std::vector<xdesk::Rect> shape = shape_of(window.id);
    const xdesk::Rect& r = window.rect;
    auto in_shape = [&](int x, int y) {
        for (const auto& s : shape)
            if (x >= s.x && x < s.x + s.width && y >= s.y && y < s.y + s.height)
                return true;
        return false;
    };
    auto differ = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) > 16 || std::abs(a.green() - b.green()) > 16
            || std::abs(a.blue() - b.blue()) > 16;
    };
    int n = 0;
    for (int y = std::max(0, r.y); y < std::min({before.height(), now.height(), r.y + r.height}); ++y)
        for (int x = std::max(0, r.x); x < std::min({before.width(), now.width(), r.x + r.width}); ++x)
            n += !in_shape(x - r.x, y - r.y) && differ(before.pixelColor(x, y), now.pixelColor(x, y));
    return n;
}

} // namespace e2e
