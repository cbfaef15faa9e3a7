#include "pinchlet/tick_timer.h"

#include <algorithm>
#include <cmath>
#include <limits>

TickTimer::TickTimer(std::function<double()> tick) : tick_(std::move(tick))
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { run(); });
}

void TickTimer::start(int first_ms)
{
    timer_.start(first_ms);
}

void TickTimer::wake()
{
    if (timer_.remainingTime() != 0)
        timer_.start(0);
}

void TickTimer::run()
{
    // The next tick is due that long after this one ended, however long it took. A wait beyond
    // the timer's range (nothing due at all) ends there, and the tick plans again.
    constexpr double longest_ms = std::numeric_limits<int>::max();
    timer_.start(static_cast<int>(std::lround(std::min(tick_() * 1000.0, longest_ms))));
}
