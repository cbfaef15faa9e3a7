#include "app/pinchlet.h"

#include "app/bubble.h"

#include <algorithm>
#include <cmath>

#include "core/sprites.h"

void Pinchlet::set_body(const Body& b)
{
    x = b.x;
    y = b.y;
    vx = b.vx;
    vy = b.vy;
}

void Pinchlet::fall(double fvx, double fvy)
{
    state = "air";
    support = Support::none();
    vx = fvx;
    vy = fvy;
    thrown = false;
}

void Pinchlet::glide(double tx, double ty, std::function<void()> then)
{
    state = "gliding";
    glide_target = std::pair{tx, ty};
    glide_then = std::move(then);
}

void Pinchlet::_landed()
{
    state = "idle";
    next_wander = svc.clock.now() + svc.rng.uniform(4, 12);
}

void Pinchlet::_climbed(const Platform& plat)
{
    support = Support::on(plat);
    _landed();
}

const std::vector<Platform>& Pinchlet::platforms(bool force)
{
    const double now = svc.clock.now();
    if (force || now - plat_checked > PLATFORM_CACHE_AGE) {
        plat_checked = now;
        plat_cache = svc.desktop.window_platforms();
    }
    return plat_cache;
}

void Pinchlet::start_wander()
{
    const int right_limit = sw - SPRITE_W;
    if (!opt_gravity) {
        target_x.reset();
        const int gx = svc.rng.randint(0, right_limit);
        const int gy = svc.rng.randint(40, sh - SPRITE_H);
        glide(gx, gy, [this] { _landed(); });
        return;
    }
    if (support.is_nothing()) {
        fall();
        return;
    }
    const double r = svc.rng.random();
    if (r < 0.55) {
        if (support.is_ground()) {
            target_x = svc.rng.randint(0, std::max(0, right_limit));
        } else {
            const Platform& p = support.plat;
            const int lo = std::max(0, std::min(p.left - 40, right_limit));
            const int hi = std::max(lo, std::min(right_limit, p.right + 40));
            target_x = svc.rng.randint(lo, hi);
        }
        state = "walking";
    } else if (r < 0.85) {
        const double sign = svc.rng.random() < 0.5 ? -1.0 : 1.0;
        const double hop_vx = sign * svc.rng.uniform(3, 8);
        fall(hop_vx, -svc.rng.uniform(14, 22));
        beep(880, 30);
    } else {
        const double cx = x + SPRITE_W / 2.0;
        std::vector<Platform> candidates;
        for (const Platform& p : platforms(true))
            if (p.top < y - 20 && p.left - 200 < cx && cx < p.right + 200)
                candidates.push_back(p);
        if (candidates.empty()) {
            const double climb_vx = svc.rng.uniform(-6, 6);
            fall(climb_vx, -svc.rng.uniform(14, 20));
            return;
        }
        const Platform chosen = svc.rng.choice(candidates);
        const int lo = std::max(0, std::min(chosen.left, right_limit));
        const int hi = std::max(lo, std::min(chosen.right, sw) - SPRITE_W);
        const int tx = svc.rng.randint(lo, hi);
        glide(tx, chosen.top - SPRITE_H, [this, chosen] { _climbed(chosen); });
    }
}

void Pinchlet::air_tick()
{
    Body b = body();
    const auto hit = air_step(b, platforms(), screen());
    set_body(b);
    if (hit)
        land(*hit);
    place();
    move_bubble();
    draw(frame_flip ? WAVE1 : WALK1);
}

// Whatever the pet hit in the air: a thrown pet that hits hard is dazed, a fast landing
// bounces, a slow one settles.
void Pinchlet::land(const Hit& hit)
{
    const bool was_thrown = std::exchange(thrown, false);
    if (was_thrown && hit.impact >= HARD_LANDING) {
        support = hit.what;
        vx = vy = 0;
        state = "dazed";
        state_until = svc.clock.now() + 1.8;
        say("x_x ... the BETRAYAL.");
    } else if (hit.impact > BOUNCE_THRESHOLD) {
        Body b = body();
        bounce(b);
        set_body(b);
        beep(330, 30);
    } else {
        support = hit.what;
        vx = vy = 0;
        _landed();
    }
}

void Pinchlet::walk_tick()
{
    if (!target_x) {
        _landed();
        return;
    }
    const double step = *target_x > x ? WALK_SPEED : -WALK_SPEED;
    x += step;
    if (std::abs(*target_x - x) <= WALK_SPEED) {
        x = *target_x;
        target_x.reset();
        _landed();
    }
    if (anim_count % 8 == 0)
        beep(950, 8);
    if (support.is_platform()) {
        const double cx = x + SPRITE_W / 2.0;
        if (cx < support.plat.left || cx > support.plat.right)
            fall(step, 0);
    }
    place();
    move_bubble();
    draw(frame_flip ? WALK1 : WALK2);
}

void Pinchlet::glide_tick()
{
    Body b = body();
    const auto [tx, ty] = glide_target.value_or(std::pair{x, y});
    const bool arrived = glide_step(b, tx, ty);
    set_body(b);
    place();
    if (arrived) {
        auto then = std::exchange(glide_then, nullptr);
        if (then)
            then();
        else
            _landed();
    } else {
        move_bubble();
    }
    draw(frame_flip ? WALK1 : WALK2);
}

void Pinchlet::check_support()
{
    if (!is_idle_or_walking(state) || !opt_gravity || !support.is_platform())
        return;
    if (!support_holds(support.plat, x + SPRITE_W / 2.0, platforms()))
        fall();
}
