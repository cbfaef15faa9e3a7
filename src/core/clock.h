#pragma once

// The two times the program reads, in seconds. Everything that reads the time gets a Clock, so
// that tests can move time by hand.
//
// `monotonic` plans what is "in N seconds" (every deadline, cooldown and interval): it never
// steps, whatever the user or the network does to the system's clock. `wall` is the calendar
// time since 1970-01-01 00:00 UTC: for what is about the time of day (greetings, the part of the
// day) and for times that outlive the program or leave it (state.json, the companion's file).
class Clock {
public:
    virtual ~Clock() = default;
    virtual double wall() const = 0;
    virtual double monotonic() const = 0;
};

// The monotonic time starts at the wall-clock time at which the clock was made and runs on from
// there at the steady rate of the system's monotonic clock: times of either clock are of the same
// size, so that a deadline of 0 has long passed.
class SystemClock : public Clock {
public:
    SystemClock();
    double wall() const override;
    double monotonic() const override;

private:
    double start_wall_;
    double start_steady_;
};
