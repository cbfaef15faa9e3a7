#pragma once

#include <string>

#include "app/pet.h"

// With the enforcer on, 25 minutes of work and a 5-minute break follow each other by the clock;
// for each break the pet glides to the middle of the screen and rests there ("resting").
class Pomodoro {
public:
    explicit Pomodoro(Pet& pet);

    // Runs after the flag opt_pomo has been flipped.
    void toggle_pomo();
    void on_tick(double now);

    std::string pomo_phase = "work";
    double pomo_end = 0.0;

private:
    Pet& pet_;
};

inline constexpr double POMO_WORK = 1500;
inline constexpr double POMO_BREAK = 300;
