#pragma once

#include <QPointer>

#include <string>

#include "app/pet.h"
#include "behaviours/ball.h"

class PictureWindow;

// Every 15 minutes, or on request, the pet plays with a ball of its own on the ground line for
// 8 to 13 s: it chases the ball and kicks it; the game ends once the time is up and the ball
// rests. The state "playing" is this behaviour's.
class Football {
public:
    Football(Pet& pet, std::string user_name);
    ~Football();
    Football(const Football&) = delete;
    Football& operator=(const Football&) = delete;

    void play_football();
    void _ball_show();
    void _ball_hide();
    void _ball_draw(int frame_i);
    void _football_tick(double now);
    void _end_football();
    // The ball goes as soon as the game has ended, however it ended.
    void hide_if_over();
    // The timer that offers a game every FOOTBALL_INTERVAL to a free, cheerful pet.
    void on_tick(double now);

    double next_football;
    QPointer<PictureWindow> ball;
    Ball b;
    int ball_frame = -1;
    double play_until = 0.0;
    double next_kick = 0.0;

private:
    Pet& pet_;
    std::string user_name_;
};

inline constexpr double FOOTBALL_INTERVAL = 900;
// A game's ball starts this far beside the crab's side, on the ground.
inline constexpr double BALL_GAP = 34;
