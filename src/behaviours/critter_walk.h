#pragma once

#include <optional>
#include <utility>

#include "core/rng.h"
#include "core/screen_layout.h"

// How a critter roams: straight at its speed towards a random point, a new point when it gets
// there, and now and then a change of mind half-way. Plain arithmetic, no windows.
struct CritterWalk {
    enum class Frame { same, walk1, walk2 };

    int w = 0;
    int h = 0;
    int speed = 0;
    double x = 0.0;
    double y = 0.0;
    std::optional<std::pair<int, int>> target;
    bool flip = false;
    long long count = 0;

    // One step on the monitor `on` (a critter found off it, its own monitor gone, is first put on
    // it): the frame to draw now, if any.
    Frame step(Rng& rng, const Monitor& on);
};

// Where a critter's bubble of bw x bh opens: right of the critter's window, its bottom edge 2 px
// above the critter's top, kept on its monitor.
std::pair<int, int> critter_bubble_pos(double x, double y, int w, int bw, int bh, const Monitor& on);
