#include "motion/pointer.h"

#include <algorithm>
#include <cmath>

#include "core/lines.h"
#include "platform/system.h"

void Pointer::on_press(QPoint local)
{
    drag_off = local;
    dragged = false;
    drag_trail.clear();
}

void Pointer::on_drag(QPoint global)
{
    dragged = true;
    pet_.state = PetState::idle;
    pet_.target_x.reset();
    const QPoint off = drag_off.value_or(QPoint());
    pet_.x = global.x() - off.x();
    pet_.y = global.y() - off.y();
    drag_trail.push_back({pet_.now(), pet_.x, pet_.y});
    if (drag_trail.size() > 6)
        drag_trail.pop_front();
    pet_.place();
    pet_.move_bubble();
}

void Pointer::on_release(bool control_held)
{
    if (!holding() || (control_held && IS_MAC))
        return;
    drag_off.reset();
    if (dragged)
        let_go();
    else
        clicked();
}

void Pointer::end_drag()
{
    if (!holding())
        return;
    drag_off.reset();
    drag_trail.clear();
    if (dragged)
        let_go();
}

void Pointer::check_button()
{
    if (holding() && primary_down && !primary_down())
        end_drag();
}

// Dropped or thrown: from a place inside the monitor it was carried to (the nearest one, however
// far off every screen the pointer took it) and not below that monitor's ground line.
void Pointer::let_go()
{
    const Monitor& on = pet_.monitor();
    const Corners in = on.corners_for(pet_.size.width(), pet_.size.height());
    pet_.x = std::clamp<double>(pet_.x, in.left, in.right);
    pet_.y = std::clamp<double>(pet_.y, in.top, in.bottom);
    pet_.place();
    pet_.move_bubble();
    const auto v = release_velocity(drag_trail, pet_.now());
    if (v && pet_.opt_gravity && std::abs(v->vx) + std::abs(v->vy) > 6) {
        pet_.fall(v->vx, v->vy);
        pet_.thrown = true;
        return;
    }
    pet_.support = pet_.y + pet_.size.height() >= on.ground() - 2 ? Support::ground() : Support::none();
    if (pet_.support.is_nothing() && pet_.opt_gravity)
        pet_.fall();
    else
        pet_._landed();
}

void Pointer::clicked()
{
    if (pet_.state == PetState::napping)
        return;
    pet_.happiness = std::min(100, pet_.happiness + 15);
    if (pet_.sulking && pet_.happiness >= 45) {
        pet_.sulking = false;
        pet_.last_drawn.reset();
        pet_.wave("Okay... okay. We're good again. 🦀");
    } else {
        pet_.wave(with_name(pet_.world.rng.choice(CLICK_LINES), user_name_));
    }
}
