#include "motion/physics.h"

#include "core/tick.h"

#include <algorithm>
#include <cmath>

std::optional<Hit> air_step(Body& b, const std::vector<Platform>& platforms, const ScreenLayout& screens, CrabSize size)
{
    b.vy += GRAVITY;
    b.vx *= 0.995;
    const double old_bottom = b.y + size.height();
    b.x += b.vx;
    b.y += b.vy;
    const double left_wall = screens.left_wall();
    const double right_wall = screens.right_wall() - size.width();
    if (b.x <= left_wall || b.x >= right_wall) {
        b.x = std::clamp(b.x, left_wall, std::max(left_wall, right_wall));
        b.vx = -b.vx * 0.6;
    }
    const double cx = size.centre_x(b.x);
    const double ceiling = screens.ceiling_over(cx);
    if (b.y < ceiling) {
        b.y = ceiling;
        b.vy = -b.vy * 0.5;
    }
    if (b.vy <= 0)
        return std::nullopt;

    const double new_bottom = b.y + size.height();
    const Platform* best = nullptr;
    for (const Platform& p : platforms)
        if (p.left <= cx && cx <= p.right && old_bottom <= p.top && p.top <= new_bottom)
            if (!best || p.top < best->top)
                best = &p;

    Hit hit{Support::none(), std::abs(b.vy)};
    if (best) {
        hit.what = Support::on(*best);
        b.y = size.top_for(best->top);
    } else if (const int ground = screens.ground_under(cx, old_bottom); new_bottom >= ground) {
        hit.what = Support::ground();
        b.y = size.top_for(ground);
    } else {
        return std::nullopt;
    }
    return hit;
}

void bounce(Body& b)
{
    b.vy = -b.vy * 0.5;
    b.vx = b.vx * 0.7;
}

bool stands_on(const Support& support, double bottom, int ground)
{
    if (support.is_ground())
        return ground - bottom < SUPPORT_TOLERANCE;
    return support.is_platform() && std::abs(support.plat.top - bottom) < SUPPORT_TOLERANCE;
}

bool support_holds(const Platform& stood_on, double cx, const std::vector<Platform>& platforms)
{
    return std::any_of(platforms.begin(), platforms.end(), [&](const Platform& p) {
        return std::abs(p.top - stood_on.top) < SUPPORT_TOLERANCE && p.left - SUPPORT_TOLERANCE <= cx
            && cx <= p.right + SUPPORT_TOLERANCE;
    });
}

bool glide_step(Body& b, double tx, double ty)
{
    const double dx = tx - b.x;
    const double dy = ty - b.y;
    const double dist = std::max(1.0, std::sqrt(dx * dx + dy * dy));
    if (dist <= GLIDE_SPEED) {
        b.x = tx;
        b.y = ty;
        return true;
    }
    b.x += GLIDE_SPEED * dx / dist;
    b.y += GLIDE_SPEED * dy / dist;
    return false;
}

Velocity throw_velocity(const Sample& oldest, const Sample& newest)
{
    const double dt = std::max(0.016, newest.t - oldest.t);
    const double per_tick = TICK_S;
    return {std::clamp((newest.x - oldest.x) / dt * per_tick, -40.0, 40.0),
            std::clamp((newest.y - oldest.y) / dt * per_tick, -40.0, 40.0)};
}

std::optional<Velocity> release_velocity(const std::deque<Sample>& trail, double released_at)
{
    const auto recent =
        std::find_if(trail.begin(), trail.end(), [&](const Sample& s) { return released_at - s.t <= THROW_WINDOW; });
    if (trail.end() - recent < 2)
        return std::nullopt;
    return throw_velocity(*recent, trail.back());
}
