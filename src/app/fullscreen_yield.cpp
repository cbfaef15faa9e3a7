#include "app/fullscreen_yield.h"

#include <QPoint>
#include <QVariant>
#include <QWidget>

#include "platform/window_look.h"

namespace {

// Where a window of the pet belongs, kept on the window itself.
constexpr const char* AT = "pinchlet-at";

} // namespace

void FullscreenYield::move(QWidget* win, int x, int y)
{
    win->setProperty(AT, QPoint(x, y));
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
    move_all(root);
}

void FullscreenYield::move_all(QWidget* root)
{
    QList<QWidget*> windows = root->findChildren<QWidget*>();
    windows.prepend(root);
    for (QWidget* win : windows) {
        const QVariant at = win->property(AT);
        if (win->isWindow() && at.isValid())
            move(win, at.toPoint().x(), at.toPoint().y());
    }
}
