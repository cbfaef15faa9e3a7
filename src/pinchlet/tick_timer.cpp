#include "pinchlet/tick_timer.h"

#include "core/timer_ms.h"

TickTimer::TickTimer(std::function<double()> tick) : tick_(std::move(tick))
{
    // It repeats: a tick that asks for the wait the timer already repeats with (a walk's period)
    // leaves it running, instead of taking it off the event loop's timers and adding it again.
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
    // A wait already over runs the next tick at once; one beyond the timer's range (nothing due
    // at all) ends there, and the tick plans again.
    const int ms = timer_ms(tick_());
    if (!timer_.isActive() || timer_.interval() != ms)
        timer_.start(ms);
}
