#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <string>

class QTimer;

// Every entry point from the event loop runs through these, so that nothing that throws reaches
// Qt: a failure ends only the handler it happened in and is logged under the handler's tag.

// Runs `handler`; logs any failure under `tag`. Returns whether it finished without one.
bool guarded(const std::string& tag, const std::function<void()>& handler) noexcept;

// A one-shot timer on the GUI thread whose job runs guarded. `context` owns it: a job never runs
// after its context is gone.
void guarded_once(QObject* context, int delay_ms, std::string tag, std::function<void()> job);

// A job that runs again `period_ms` after each run ends (failures logged and then scheduled as
// usual), first after `first_ms`, until it is stopped or destroyed. GUI thread only.
class PeriodicJob {
public:
    PeriodicJob(std::string tag, int first_ms, int period_ms, std::function<void()> job);
    ~PeriodicJob();
    PeriodicJob(const PeriodicJob&) = delete;
    PeriodicJob& operator=(const PeriodicJob&) = delete;
    void start();
    void stop();

private:
    void run();

    std::unique_ptr<QTimer> timer_;
    std::string tag_;
    int first_ms_;
    int period_ms_;
    std::function<void()> job_;
    bool stopped_ = false;
};
