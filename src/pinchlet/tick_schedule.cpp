#include "pinchlet/tick_schedule.h"

#include <algorithm>
#include <cmath>

double TickSchedule::wait(double period) const
{
    if (every_tick_)
        return period;
    // The first whole number of periods after the deadline: the tick it would have had anyway
    // (a deadline that falls on a tick is passed only at the next, as ticks compare with '>').
    const double periods = std::floor((due_ - now_) / period + 1e-9) + 1.0;
    return std::max(periods * period, period);
}

double TickSchedule::wait_left(double period, double now) const
{
    const double whole = wait(period);
    return std::clamp(whole - (now - now_), 0.0, whole);
}
