#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QElapsedTimer;
class QTimer;
class JobSchedule;

// Every entry point from the event loop runs through these, so that nothing that throws reaches
// Qt: a failure ends only the handler it happened in and is logged under the handler's tag.

// Runs `handler`; logs any failure under `tag`. Returns whether it finished without one.
bool guarded(const std::string& tag, const std::function<void()>& handler) noexcept;

// A one-shot timer on the GUI thread whose job runs guarded. `context` owns it: a job never runs
// after its context is gone.
void guarded_once(QObject* context, int delay_ms, std::string tag, std::function<void()> job);

// The periodic jobs, run guarded on the GUI thread from one timer (see JobSchedule): a job runs
// every `period_ms` on a fixed grid, first after `first_ms`, failures logged and then scheduled
// as usual, and jobs due together share one wake of the program. They run until stopped or
// destroyed. GUI thread only.
class PeriodicJobs {
public:
    PeriodicJobs();
    ~PeriodicJobs();
    PeriodicJobs(const PeriodicJobs&) = delete;
    PeriodicJobs& operator=(const PeriodicJobs&) = delete;
    void add(std::string tag, int first_ms, int period_ms, std::function<void()> job);
    void start();
    // Stops every job; safe from inside one (quitting), and then no other job runs after it.
    void stop();
    // Runs, in a wake of the program's that happens anyway (a tick), the jobs that are due or due
    // soon enough to run early with it, as jobs due together share a wake.
    void share_wake();

private:
    struct Job {
        std::string tag;
        std::function<void()> run;
    };
    void run_due();
    void run(const std::vector<std::size_t>& due);
    void arm();

    std::unique_ptr<QTimer> timer_;
    std::unique_ptr<QElapsedTimer> clock_;
    std::unique_ptr<JobSchedule> schedule_;
    std::vector<Job> jobs_;
    bool stopped_ = true;
};
