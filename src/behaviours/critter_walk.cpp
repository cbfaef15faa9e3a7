#include "behaviours/critter_walk.h"

#include <algorithm>
#include <cmath>

CritterWalk::Frame CritterWalk::step(Rng& rng, int sw, int sh)
{
    Frame frame = Frame::same;
    if (++count % 5 == 0) {
        flip = !flip;
        frame = flip ? Frame::walk1 : Frame::walk2;
    }
    if (!target || rng.random() < 0.005)
        target = std::pair{rng.randint(0, sw - w), rng.randint(40, sh - h)};
    const double dx = target->first - x;
    const double dy = target->second - y;
    const double dist = std::max(1.0, std::hypot(dx, dy));
    if (dist <= speed) {
        target.reset(); // stops short; the next step heads somewhere new
    } else {
        x += speed * dx / dist;
        y += speed * dy / dist;
    }
    return frame;
}

std::pair<int, int> critter_bubble_pos(double x, double y, int w, int bw, int bh, int sw)
{
    const int bx = std::min(std::max(0, static_cast<int>(x + w)), sw - bw);
    const int by = std::max(0, static_cast<int>(y - bh - 2));
    return {bx, by};
}
