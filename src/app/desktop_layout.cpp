#include "app/desktop_layout.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

ScreenLayout desktop_layout(Desktop& desktop)
{
    std::vector<Monitor> screens;
    std::size_t primary = 0;
    const QScreen* primary_screen = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen == primary_screen)
            primary = screens.size();
        const QRect r = screen->geometry();
        screens.push_back({r.x(), r.y(), r.width(), r.height()});
    }
    // The server's heads are in device pixels; the pet, like the toolkit's screens, counts in the
    // toolkit's pixels, which a scale factor (2 on a high-density screen) makes larger.
    const double ratio = primary_screen ? primary_screen->devicePixelRatio() : 1.0;
    std::vector<Monitor> heads = desktop.monitor_heads();
    if (ratio > 0 && ratio != 1.0)
        for (Monitor& head : heads) {
            auto scaled = [ratio](int v) { return static_cast<int>(std::lround(v / ratio)); };
            const int left = scaled(head.left), top = scaled(head.top);
            head = {left, top, scaled(head.right()) - left, scaled(head.bottom()) - top};
        }
    return choose_layout(screens, primary, heads);
}
