#include "behaviours/critter_walk.h"

#include <algorithm>
#include <cmath>

CritterWalk::Frame CritterWalk::step(Rng& rng, const Monitor& on)
{
    const Corners in = on.corners_for(w, h);
    x = std::clamp<double>(x, in.left, in.right);
    y = std::clamp<double>(y, in.top, in.bottom);
    Frame frame = Frame::same;
    if (++count % 5 == 0) {
        flip = !flip;
        frame = flip ? Frame::walk1 : Frame::walk2;
    }
    if (!target || rng.random() < 0.005)
        target = std::pair{rng.randint(on.left, on.right() - w), rng.randint(on.top + 40, on.ground() - h)};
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

std::pair<int, int> critter_bubble_pos(double x, double y, int w, int bw, int bh, const Monitor& on)
{
    const int bx = std::min(std::max(on.left, static_cast<int>(x + w)), on.right() - bw);
    const int by = std::max(on.top, static_cast<int>(y - bh - 2));
    return {bx, by};
}
