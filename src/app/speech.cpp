#include "app/pet.h"

#include <QString>

#include <algorithm>

#include "app/bubble.h"
#include "app/picture_window.h"
#include "core/utf8_text.h"

void Pet::say(const std::string& text)
{
    if (fullscreen.away())
        return; // a fullscreen window has the screen: the line is dropped
    close_bubble();
    // Much of what the pet says comes from outside (AI replies, names, the clipboard, the
    // companion): no control character or direction override reaches the screen.
    const QString qtext = QString::fromStdString(clean_shown_text(text));
    bubble = new Bubble(root, qtext, Bubble::pet_style());
    const auto characters = qtext.toStdU32String().size();
    bubble_until = now() + std::max(3.0, 0.07 * static_cast<double>(characters));
    move_bubble();
    bubble->show();
    beep(660, 25);
}

void Pet::move_bubble()
{
    if (!bubble)
        return;
    // On the pet's own monitor: a bubble never straddles two.
    const Monitor& on = monitor();
    bubble->limit_height(on.height);
    const int bw = bubble->width();
    const int bh = bubble->height();
    int bx = static_cast<int>(x + size.width() + 4);
    const int by = static_cast<int>(y - bh + 10);
    if (bx + bw > on.right())
        bx = static_cast<int>(x - bw - 4);
    fullscreen.move(bubble, std::max(bx, on.left), std::max(by, on.top));
}

void Pet::close_bubble()
{
    delete bubble;
}

void Pet::wave(const std::string& text)
{
    state = PetState::waving;
    state_until = now() + 2.2;
    if (!text.empty())
        say(text);
}
