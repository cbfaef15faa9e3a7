// The periodic jobs' schedule: jobs on one grid share their wakes, a job close to another's wake
// runs early with it, each keeps its own period on average, and a held-up program does not run
// its missed jobs in a burst.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/job_schedule.h"

namespace {

struct Runs {
    std::vector<int> runs;       // per job
    std::vector<double> last_at; // per job: the last run
    int wakes = 0;
};

// Wakes at every next due time up to `until` seconds after the start at 0.
Runs run_until(JobSchedule& schedule, std::size_t jobs, double until)
{
    Runs r{std::vector<int>(jobs, 0), std::vector<double>(jobs, 0.0)};
    schedule.start(0.0);
    for (double now = schedule.next_due(); now <= until; now = schedule.next_due()) {
        ++r.wakes;
        for (const std::size_t i : schedule.take_due(now)) {
            ++r.runs[i];
            r.last_at[i] = now;
        }
    }
    return r;
}

} // namespace

TEST(JobScheduleTest, ThePetsJobsWakeNoMoreThanItsMostFrequentOne)
{
    // The pet's jobs (first, period): watcher, companion, clipboard, commits.
    const double jobs[][2] = {{8, 15}, {5, 1.5}, {3.5, 3}, {20, 20}};
    JobSchedule schedule;
    for (const auto& j : jobs)
        schedule.add(j[0], j[1]);
    const double hour = 3600;
    const Runs r = run_until(schedule, 4, hour);
    for (std::size_t i = 0; i < 4; ++i) {
        const double expected = std::floor((hour - jobs[i][0]) / jobs[i][1]) + 1;
        EXPECT_NEAR(r.runs[i], expected, 1) << "job " << i << " keeps its own period";
    }
    // The companion's wakes, plus the clipboard's first run before the companion starts.
    EXPECT_EQ(r.wakes, r.runs[1] + 1);
}

TEST(JobScheduleTest, AJobRunsEarlyOnlyWithinAnEighthOfItsPeriod)
{
    struct Case {
        const char* what;
        double first;    // a job every 16 s, first due then, beside one every 8 s from 8 s on
        double first_at; // when it first ran
        int wakes;       // by 60 s
    };
    const Case cases[] = {
        {"due with the other: no wake of its own", 16.0, 16.0, 7},
        {"due 1 s after the other's wake: runs with it", 17.0, 16.0, 7},
        {"due 4 s after: more than an eighth of its period, a wake of its own", 20.0, 20.0, 10},
    };
    for (const Case& c : cases) {
        JobSchedule schedule;
        schedule.add(8, 8);
        schedule.add(c.first, 16);
        Runs r = run_until(schedule, 2, 20);
        EXPECT_DOUBLE_EQ(r.last_at[1], c.first_at) << c.what;
        JobSchedule again;
        again.add(8, 8);
        again.add(c.first, 16);
        r = run_until(again, 2, 60);
        EXPECT_EQ(r.wakes, c.wakes) << c.what;
        EXPECT_EQ(r.runs[0], 7) << c.what;
        EXPECT_EQ(r.runs[1], 3) << c.what;
    }
    // Alone, a job is never early: its slack only lets it join another's wake.
    JobSchedule alone;
    alone.add(3, 10);
    alone.start(0.0);
    EXPECT_TRUE(alone.take_due(1.0).empty());
    EXPECT_EQ(alone.take_due(3.0).size(), 1u);
    EXPECT_DOUBLE_EQ(alone.next_due(), 13.0);
}

TEST(JobScheduleTest, AHeldUpProgramSkipsTheRunsItMissedAndKeepsItsGrid)
{
    JobSchedule schedule;
    schedule.add(5, 1.5);
    schedule.start(100.0);
    ASSERT_EQ(schedule.take_due(105.0).size(), 1u);
    EXPECT_DOUBLE_EQ(schedule.next_due(), 106.5);
    // Held up for a minute: one run, then the next time on the same grid, with no burst between.
    EXPECT_EQ(schedule.take_due(166.0).size(), 1u);
    EXPECT_DOUBLE_EQ(schedule.next_due(), 166.5);
    EXPECT_TRUE(schedule.take_due(166.1).empty());
}
