#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/clock.h"
#include "core/rng.h"
#include "time_zone_env.h"

// The process's time zone for as long as this lives; the one before comes back afterwards.
class ZoneOverride {
public:
    explicit ZoneOverride(const std::string& zone)
    {
        if (const char* tz = std::getenv("TZ"))
            saved_ = tz;
        set_time_zone_env(zone);
    }
    ~ZoneOverride() { set_time_zone_env(saved_); }
    ZoneOverride(const ZoneOverride&) = delete;
    ZoneOverride& operator=(const ZoneOverride&) = delete;

private:
    std::optional<std::string> saved_;
};

// A clock that moves only when told to. Its wall clock and its monotonic clock start at the same
// time and run together, unless a test steps the wall clock alone, as the user or the network
// steps a system's clock.
class FakeClock : public Clock {
public:
    explicit FakeClock(double start = 1'700'000'000.0) : wall_(start), t_(start) { }
    double wall() const override { return wall_; }
    double monotonic() const override { return t_; }
    // The time every deadline is planned on: the monotonic clock.
    double now() const { return t_; }
    // Moves both clocks to where the monotonic one reads t.
    void set(double t) { advance(t - t_); }
    void advance(double seconds)
    {
        t_ += seconds;
        wall_ += seconds;
    }
    // The system's clock set forward or back: the monotonic clock does not see it.
    void step_wall(double seconds) { wall_ += seconds; }

    // Sets both clocks to a calendar date and time in a time zone ("Europe/Berlin", "UTC", a POSIX
    // "XXX-2" rule), and makes that zone the process's local zone until the clock goes away, so
    // that what the program sees as the local hour does not depend on the machine.
    void set_local(int year, int month, int day, int hour, int minute, const std::string& zone)
    {
        zone_.reset();
        zone_.emplace(zone);
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_isdst = -1;
        wall_ = t_ = static_cast<double>(std::mktime(&tm));
    }

private:
    double wall_;
    double t_;
    std::optional<ZoneOverride> zone_;
};

// Randomness that answers from a script. Where a test scripts nothing, uniform and randint give
// their lower bound and random gives 0.0. Strict (the default): once a test has scripted answers,
// a call that finds its script used up fails the test, and so do answers left unused at the end,
// since either means the code drew another number of times than the test expected.
class ScriptedRng : public Rng {
public:
    std::deque<double> reals; // answers for uniform() and random(), in order
    std::deque<int> integers; // answers for randint(), in order
    bool strict = true;

    ~ScriptedRng() override
    {
        if (strict && (!reals.empty() || !integers.empty()))
            ADD_FAILURE() << "scripted randomness left unused: " << reals.size() << " real(s), " << integers.size()
                          << " integer(s)";
    }

    double uniform(double lo, double hi) override { return next_real(lo, lo, hi); }
    int randint(int lo, int hi) override
    {
        if (integers.empty()) {
            ran_out(scripted_integers_, "integer");
            return lo;
        }
        scripted_integers_ = true;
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
        if (reals.empty()) {
            ran_out(scripted_reals_, "real");
            return fallback;
        }
        scripted_reals_ = true;
        double v = reals.front();
        reals.pop_front();
        if (v < lo || v > hi)
            throw std::logic_error("scripted real out of range");
        return v;
    }

    void ran_out(bool scripted_before, const char* what)
    {
        if (strict && scripted_before)
            ADD_FAILURE() << "scripted randomness ran out: one more " << what << " was drawn";
    }

    bool scripted_reals_ = false;
    bool scripted_integers_ = false;
};
