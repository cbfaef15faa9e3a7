#include "motion/motion.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/sprites.h"

void Motion::set_body(const Body& b)
{
    pet_.x = b.x;
    pet_.y = b.y;
    pet_.vx = b.vx;
    pet_.vy = b.vy;
}

void Motion::start_wander()
{
    const CrabSize size = pet_.size;
    if (!pet_.opt_gravity) {
        pet_.target_x.reset();
        // Somewhere on the monitor the pet is on.
        const Monitor& on = pet_.monitor();
        const int gx = pet_.world.rng.randint(on.left, on.right() - size.width());
        const int gy = pet_.world.rng.randint(on.top + 40, on.ground() - size.height());
        pet_.glide(gx, gy, [&pet = pet_] { pet._landed(); });
        return;
    }
    if (pet_.support.is_nothing()) {
        pet_.fall();
        return;
    }
    const double r = pet_.world.rng.random();
    const double cx = size.centre_x(pet_.x);
    if (r < 0.55) {
        // Along what it stands on, and on across the monitors beside this one that it fits on.
        const auto [left, right] = pet_.screens.stretch(cx, pet_.y, pet_.y + size.height());
        const int right_limit = right - size.width();
        if (pet_.support.is_ground()) {
            pet_.target_x = pet_.world.rng.randint(left, std::max(left, right_limit));
        } else {
            const Platform& p = pet_.support.plat;
            const int lo = std::max(left, std::min(p.left - 40, right_limit));
            const int hi = std::max(lo, std::min(right_limit, p.right + 40));
            pet_.target_x = pet_.world.rng.randint(lo, hi);
        }
        pet_.state = PetState::walking;
    } else if (r < 0.85) {
        const double sign = pet_.world.rng.random() < 0.5 ? -1.0 : 1.0;
        const double hop_vx = sign * pet_.world.rng.uniform(3, 8);
        pet_.fall(hop_vx, -pet_.world.rng.uniform(14, 22));
        pet_.beep(880, 30);
    } else {
        std::vector<Platform> candidates;
        for (const Platform& p : pet_.platforms(true))
            if (p.top < pet_.y - 20 && p.left - 200 < cx && cx < p.right + 200)
                candidates.push_back(p);
        if (candidates.empty()) {
            const double climb_vx = pet_.world.rng.uniform(-6, 6);
            pet_.fall(climb_vx, -pet_.world.rng.uniform(14, 20));
            return;
        }
        const Platform chosen = pet_.world.rng.choice(candidates);
        const int left_wall = pet_.screens.left_wall();
        const int right_wall = pet_.screens.right_wall();
        const int lo = std::max(left_wall, std::min(chosen.left, right_wall - size.width()));
        const int hi = std::max(lo, std::min(chosen.right, right_wall) - size.width());
        const int tx = pet_.world.rng.randint(lo, hi);
        pet_.glide(tx, size.top_for(chosen.top), [&pet = pet_, chosen] { pet._climbed(chosen); });
    }
}

void Motion::air_tick()
{
    Body b = body();
    const auto hit = air_step(b, pet_.platforms(), pet_.screens, pet_.size);
    set_body(b);
    if (hit)
        land(*hit);
    pet_.place();
    pet_.move_bubble();
    pet_.draw(pet_.frame_flip ? WAVE1 : WALK1);
}

// Whatever the pet hit in the air: a thrown pet that hits hard is dazed, a fast landing
// bounces, a slow one settles.
void Motion::land(const Hit& hit)
{
    const bool was_thrown = std::exchange(pet_.thrown, false);
    if (was_thrown && hit.impact >= HARD_LANDING) {
        pet_.support = hit.what;
        pet_.vx = pet_.vy = 0;
        pet_.state = PetState::dazed;
        pet_.state_until = pet_.now() + 1.8;
        pet_.say("x_x ... the BETRAYAL.");
        pet_.publish_event("dazed");
    } else if (hit.impact > BOUNCE_THRESHOLD) {
        Body b = body();
        bounce(b);
        set_body(b);
        pet_.beep(330, 30);
    } else {
        pet_.support = hit.what;
        pet_.vx = pet_.vy = 0;
        pet_._landed();
    }
}

void Motion::walk_tick()
{
    if (!pet_.target_x) {
        pet_._landed();
        return;
    }
    const double step = *pet_.target_x > pet_.x ? WALK_SPEED : -WALK_SPEED;
    pet_.x += step;
    if (std::abs(*pet_.target_x - pet_.x) <= WALK_SPEED) {
        pet_.x = *pet_.target_x;
        pet_.target_x.reset();
        pet_._landed();
    }
    if (pet_.anim_count % 8 == 0)
        pet_.beep(950, 8);
    if (pet_.support.is_platform()) {
        const double cx = pet_.size.centre_x(pet_.x);
        if (cx < pet_.support.plat.left || cx > pet_.support.plat.right)
            pet_.fall(step, 0);
    }
    pet_.place();
    pet_.move_bubble();
    pet_.draw(pet_.frame_flip ? WALK1 : WALK2);
}

void Motion::glide_tick()
{
    Body b = body();
    const auto [tx, ty] = pet_.glide_target.value_or(std::pair{pet_.x, pet_.y});
    const bool arrived = glide_step(b, tx, ty);
    set_body(b);
    pet_.place();
    if (arrived) {
        auto then = std::exchange(pet_.glide_then, nullptr);
        if (then)
            then();
        else
            pet_._landed();
    } else {
        pet_.move_bubble();
    }
    pet_.draw(pet_.frame_flip ? WALK1 : WALK2);
}

bool Motion::carried()
{
    const double cx = pet_.size.centre_x(pet_.x);
    const double bottom = pet_.y + pet_.size.height();
    const int ground = pet_.support.is_ground() ? pet_.screens.ground_under(cx, bottom) : 0;
    if (!stands_on(pet_.support, bottom, ground))
        return false;
    return !pet_.support.is_platform() || support_holds(pet_.support.plat, cx, pet_.platforms());
}

void Motion::check_support()
{
    if (is_idle_or_walking(pet_.state) && pet_.opt_gravity && !carried())
        pet_.fall();
}

void Motion::fall_meanwhile()
{
    if (!pet_.opt_gravity)
        return;
    if (!pet_.support.is_nothing()) {
        if (carried())
            return;
        pet_.support = Support::none(); // it falls from rest
        pet_.vx = pet_.vy = 0;
    }
    Body b = body();
    const auto hit = air_step(b, pet_.platforms(), pet_.screens, pet_.size);
    set_body(b);
    if (hit) {
        pet_.support = hit->what;
        pet_.vx = pet_.vy = 0;
    }
    pet_.place();
    pet_.move_bubble();
}
