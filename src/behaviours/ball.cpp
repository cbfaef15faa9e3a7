#include "behaviours/ball.h"

#include <cmath>

#include "motion/physics.h"

void ball_step(Ball& ball, const Monitor& on)
{
    const double ground = on.ground() - BALL_PX;
    ball.vy += GRAVITY * 0.7;
    ball.x += ball.vx;
    ball.y += ball.vy;
    if (ball.y >= ground) {
        ball.y = ground;
        ball.vy = ball.vy > 2 ? -ball.vy * 0.45 : 0.0;
        ball.vx *= 0.94;
    }
    if (ball.x <= on.left) {
        ball.x = on.left;
        ball.vx = std::abs(ball.vx) * 0.6;
    } else if (ball.x >= on.right() - BALL_PX) {
        ball.x = on.right() - BALL_PX;
        ball.vx = -std::abs(ball.vx) * 0.6;
    }
}

bool ball_resting(const Ball& ball, int ground)
{
    return std::abs(ball.vx) < 0.8 && ball.y >= ground - BALL_PX - 1;
}

SpriteGrid ball_pixels(const SpriteGrid& frame)
{
    const int rows = static_cast<int>(frame.size());
    const auto filled = [&](int r, int c) {
        return r >= 0 && r < rows && c >= 0 && c < static_cast<int>(frame[r].size()) && frame[r][c] != '.';
    };
    SpriteGrid out(static_cast<std::size_t>(rows * CELL_PX), std::string());
    for (int r = 0; r < rows; ++r)
        for (int py = 0; py < CELL_PX; ++py) {
            std::string& line = out[static_cast<std::size_t>(r * CELL_PX + py)];
            for (int c = 0; c < static_cast<int>(frame[r].size()); ++c)
                for (int px = 0; px < CELL_PX; ++px) {
                    const bool rim = filled(r, c)
                        && ((py == 0 && !filled(r - 1, c)) || (py == CELL_PX - 1 && !filled(r + 1, c))
                            || (px == 0 && !filled(r, c - 1)) || (px == CELL_PX - 1 && !filled(r, c + 1)));
                    line += rim ? 'r' : frame[r][c];
                }
        }
    return out;
}
