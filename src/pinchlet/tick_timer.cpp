#include "pinchlet/tick_timer.h"

#include <cmath>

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
    // The next tick is due that long after this one ended, however long it took.
    timer_.start(static_cast<int>(std::lround(tick_() * 1000.0)));
}
