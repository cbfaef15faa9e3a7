#include "app/fullscreen_yield.h"

#include <QWidget>

#include "platform/window_look.h"

FullscreenYield::~FullscreenYield()
{
    for (const auto& [win, where] : at_)
        QObject::disconnect(where.forget);
}

void FullscreenYield::move(QWidget* win, int x, int y)
{
    auto it = at_.find(win);
    if (it == at_.end()) {
        // A window is forgotten as it goes.
        const QMetaObject::Connection forget =
            QObject::connect(win, &QObject::destroyed, [this, win] { at_.erase(win); });
        it = at_.emplace(win, At{QPoint(), forget}).first;
    }
    it->second.point = QPoint(x, y);
    if (away_)
        move_window(win, OFF, OFF);
    else
        move_window(win, x, y);
}

void FullscreenYield::update(QWidget* root, std::optional<ScreenRect> front, int pet_x, int pet_y)
{
    front_ = front;
    covered_ = front_ && front_->contains(pet_x, pet_y);
    settle(root);
}

void FullscreenYield::set_hidden(QWidget* root, bool hidden)
{
    hidden_ = hidden;
    settle(root);
}

void FullscreenYield::settle(QWidget* root)
{
    const bool away = covered_ || hidden_;
    if (away == away_ || !root)
        return;
    away_ = away;
    move_all();
}

void FullscreenYield::move_all()
{
    for (const auto& [win, where] : at_)
        move_window(win, away_ ? OFF : where.point.x(), away_ ? OFF : where.point.y());
}
