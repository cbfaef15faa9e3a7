#include "app/desktop_layout.h"

#include <QGuiApplication>
#include <QScreen>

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
    return choose_layout(screens, primary, desktop.monitor_heads());
}
