#pragma once

// Wall-clock time in seconds since 1970-01-01 00:00 UTC. Everything that reads the time gets a
// Clock, so that tests can move time by hand.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

class SystemClock : public Clock {
public:
    double now() const override;
};
