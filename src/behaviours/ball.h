#pragma once

#include "core/sprites.h"

// The football's own physics and picture: plain rules, no window.

struct Ball {
    double x = 0.0, y = 0.0, vx = 0.0, vy = 0.0;
};

// One tick of the ball: it falls at 0.7 of the pet's gravity, bounces off the floor (the ground
// line `sh`) and off the screen's sides; no ceiling.
void ball_step(Ball& ball, int sw, int sh);

// Whether the ball lies still enough on the floor for a game to end.
bool ball_resting(const Ball& ball, int sh);

// The frame at one pixel per cell: the ball's cells 4 px wide, with a dark 1 px rim ('r') along
// its outer edge only.
SpriteGrid ball_pixels(const SpriteGrid& frame);
