#pragma once

#include <deque>
#include <stdexcept>

#include "core/clock.h"
#include "core/rng.h"

// A clock that moves only when told to.
class FakeClock : public Clock {
public:
    explicit FakeClock(double start = 1'700'000'000.0) : t_(start) { }
    double now() const override { return t_; }
    void set(double t) { t_ = t; }
    void advance(double seconds) { t_ += seconds; }

private:
    double t_;
};

// Randomness that answers from a script. Without a scripted answer: uniform gives the lower
// bound, randint the lower bound, random 0.0.
class ScriptedRng : public Rng {
public:
    std::deque<double> reals; // answers for uniform() and random(), in order
    std::deque<int> integers; // answers for randint(), in order

    double uniform(double lo, double hi) override { return next_real(lo, lo, hi); }
    int randint(int lo, int hi) override
    {
        if (integers.empty())
            return lo;
        int v = integers.front();
        integers.pop_front();
        if (v < lo || v > hi)
            throw std::logic_error("scripted integer out of range");
        return v;
    }
    double random() override { return next_real(0.0, 0.0, 1.0); }

private:
    double next_real(double fallback, double lo, double hi)
    {
        if (reals.empty())
            return fallback;
        double v = reals.front();
        reals.pop_front();
        if (v < lo || v > hi)
            throw std::logic_error("scripted real out of range");
        return v;
    }
};
