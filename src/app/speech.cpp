#include "app/pinchlet.h"

#include <QString>

#include <algorithm>

#include "app/bubble.h"
#include "app/picture_window.h"
#include "platform/window_look.h"

void Pinchlet::say(const std::string& text)
{
    close_bubble();
    const QString qtext = QString::fromStdString(text);
    bubble = new Bubble(root, qtext, Bubble::pet_style());
    const auto characters = qtext.toStdU32String().size();
    bubble_until = svc.clock.now() + std::max(3.0, 0.07 * static_cast<double>(characters));
    move_bubble();
    bubble->show();
    beep(660, 25);
}

void Pinchlet::move_bubble()
{
    if (!bubble)
        return;
    const int bw = bubble->width();
    const int bh = bubble->height();
    int bx = static_cast<int>(x + SPRITE_W + 4);
    const int by = static_cast<int>(y - bh + 10);
    if (bx + bw > sw)
        bx = static_cast<int>(x - bw - 4);
    move_window(bubble, std::max(bx, 0), std::max(by, 0));
}

void Pinchlet::close_bubble()
{
    delete bubble;
}

void Pinchlet::wave(const std::string& text)
{
    state = "waving";
    state_until = svc.clock.now() + 2.2;
    if (!text.empty())
        say(text);
}
