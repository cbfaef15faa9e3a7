#pragma once

#include <cstddef>
#include <vector>

// When the periodic jobs run. Each job is due first a while after the start and then once every
// period, on a fixed grid, so that jobs whose periods are multiples of each other stay in step
// however long their runs take. A job due within an eighth of its period of a wake that happens
// anyway runs early with it: jobs share wakes, and each one keeps its own period on average.
// Times are seconds on a monotonic clock.
class JobSchedule {
public:
    // Adds a job, first due `first` seconds after the start, then every `period` seconds (> 0).
    // Returns its number, in the order added.
    std::size_t add(double first, double period);
    // Starts every job's grid at `now`.
    void start(double now);
    // The jobs to run at `now`, in the order added: those due, and those due soon enough to run
    // early. Each one's next due time is one period on (skipping any missed while the program was
    // held up, so that they are never run in a burst).
    std::vector<std::size_t> take_due(double now);
    // The earliest moment a job is due.
    double next_due() const;

private:
    struct Job {
        double first;
        double period;
        double due;
    };
    std::vector<Job> jobs_;
};
