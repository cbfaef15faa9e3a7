#pragma once

#include <QTimer>

#include <functional>

// The timer that runs the tick: after each tick it waits as long as the tick asks, and a wake
// runs the next tick at once. GUI thread only.
class TickTimer {
public:
    // `tick` runs one tick and returns the seconds until the next.
    explicit TickTimer(std::function<double()> tick);
    void start(int first_ms);
    void wake();

private:
    void run();

    QTimer timer_;
    std::function<double()> tick_;
};
