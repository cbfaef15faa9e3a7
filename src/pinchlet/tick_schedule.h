#pragma once

#include <algorithm>
#include <limits>

// When the next tick is due. While anything moves, animates or shows, that is one tick period
// after the last; while the pet stands still, it is the first moment at which something has been
// asked for (a wander, a nag, a mood drop, a fresh look at the window tops), and events in
// between run a tick at once. Each tick starts a new plan: whatever the tick leaves to do
// reports it. With nothing asked for, the pet sleeps until an event wakes it.

class TickSchedule {
public:
    // Starts the plan for the wait after the tick that ran at `now`.
    void begin(double now)
    {
        now_ = now;
        every_tick_ = false;
        due_ = std::numeric_limits<double>::infinity();
    }
    // Something moves or animates: the next tick comes one period on.
    void every_tick() { every_tick_ = true; }
    // Something must be looked at by the first tick after `at` (the tick compares with '>').
    void after(double at) { due_ = std::min(due_, at); }

    // Seconds from the tick until the next one: one period while anything needs every tick,
    // else until just after the earliest deadline, at least one period (infinite without one).
    double wait(double period) const;
    // What is left of that wait at `now`, later than the tick: never less than nothing (the tick
    // and its planning took longer, or the clock stepped forward), never more than the whole wait
    // (the clock stepped back).
    double wait_left(double period, double now) const;

private:
    double now_ = 0.0;
    bool every_tick_ = true;
    double due_ = std::numeric_limits<double>::infinity();
};
