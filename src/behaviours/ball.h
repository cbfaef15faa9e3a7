#pragma once

#include "core/screen_layout.h"
#include "core/sprites.h"

// The football's own physics and picture: plain rules, no window.

struct Ball {
    double x = 0.0, y = 0.0, vx = 0.0, vy = 0.0;
};

// One tick of the ball on the monitor `on`: it falls at 0.7 of the pet's gravity, bounces off the
// floor (the monitor's ground line) and off the monitor's sides; no ceiling.
void ball_step(Ball& ball, const Monitor& on);

// Whether the ball lies still enough on the floor (the ground line `ground`) for a game to end.
bool ball_resting(const Ball& ball, int ground);

// The frame at one pixel per cell: the ball's cells 4 px wide, with a dark 1 px rim ('r') along
// its outer edge only.
SpriteGrid ball_pixels(const SpriteGrid& frame);
