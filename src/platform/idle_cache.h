#pragma once

#include "core/clock.h"
#include "platform/desktop.h"

// The user's idle time, measured at most once per `max_age` seconds: the tick reads it every
// 40 ms, and on some systems a measurement runs a child process.
class IdleCache {
public:
    IdleCache(Desktop& desktop, const Clock& clock) : desktop_(desktop), clock_(clock) { }

    // Measures afresh when more than `max_age` seconds have passed since the last measurement
    // (the first call always measures) and returns the last measured value.
    double idle_seconds_cached(double max_age = 1.0);

private:
    Desktop& desktop_;
    const Clock& clock_;
    double value_ = 0.0;
    double measured_at_ = -1000000000.0;
};
