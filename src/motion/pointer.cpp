#include "app/pinchlet.h"

#include "app/bubble.h"

#include <QCursor>

#include "core/lines.h"
#include "platform/system.h"

void Pinchlet::on_press(QPoint local)
{
    drag_off = local;
    dragged = false;
    drag_trail.clear();
}

void Pinchlet::on_drag()
{
    dragged = true;
    state = "idle";
    target_x.reset();
    const QPoint pointer = QCursor::pos();
    const QPoint off = drag_off.value_or(QPoint());
    x = pointer.x() - off.x();
    y = pointer.y() - off.y();
    drag_trail.push_back({svc.clock.now(), x, y});
    if (drag_trail.size() > 6)
        drag_trail.pop_front();
    place();
    move_bubble();
}

void Pinchlet::on_release(bool control_held)
{
    if (control_held && IS_MAC)
        return;
    if (!dragged) {
        if (state == "napping")
            return;
        happiness = std::min(100, happiness + 15);
        if (sulking && happiness >= 45) {
            sulking = false;
            last_drawn.reset();
            wave("Okay... okay. We're good again. 🦀");
        } else {
            wave(with_name(svc.rng.choice(CLICK_LINES), svc.ai.user_name));
        }
        return;
    }
    if (drag_trail.size() >= 2 && opt_gravity) {
        const Velocity v = throw_velocity(drag_trail.front(), drag_trail.back());
        if (std::abs(v.vx) + std::abs(v.vy) > 6) {
            fall(v.vx, v.vy);
            thrown = true;
            return;
        }
    }
    support = y + SPRITE_H >= sh - 2 ? Support::ground() : Support::none();
    if (support.is_nothing() && opt_gravity)
        fall();
    else
        _landed();
}
