#include "app/guard.h"

#include <QElapsedTimer>
#include <QTimer>

#include <exception>

#include "core/error_log.h"
#include "core/job_schedule.h"
#include "core/timer_ms.h"

bool guarded(const std::string& tag, const std::function<void()>& handler) noexcept
{
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        log_err(tag, std::string("failed: ") + e.what());
    } catch (...) {
        log_err(tag, "failed with an unknown error");
    }
    return false;
}

void guarded_once(QObject* context, int delay_ms, std::string tag, std::function<void()> job)
{
    QTimer::singleShot(timer_ms(delay_ms / 1000.0), context,
                       [tag = std::move(tag), job = std::move(job)] { guarded(tag, job); });
}

PeriodicJobs::PeriodicJobs()
    : timer_(std::make_unique<QTimer>()), clock_(std::make_unique<QElapsedTimer>()),
      schedule_(std::make_unique<JobSchedule>())
{
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] { run_due(); });
}

PeriodicJobs::~PeriodicJobs() = default;

void PeriodicJobs::add(std::string tag, int first_ms, int period_ms, std::function<void()> job)
{
    schedule_->add(first_ms / 1000.0, period_ms / 1000.0);
    jobs_.push_back({std::move(tag), std::move(job)});
}

void PeriodicJobs::start()
{
    stopped_ = false;
    clock_->start();
    schedule_->start(0.0);
    arm();
}

void PeriodicJobs::stop()
{
    stopped_ = true;
    timer_->stop();
}

void PeriodicJobs::share_wake()
{
    if (stopped_)
        return;
    const auto due = schedule_->take_due(static_cast<double>(clock_->nsecsElapsed()) / 1e9);
    // Nothing due soon: the jobs' own timer stays as it is.
    if (!due.empty())
        run(due);
}

void PeriodicJobs::run_due()
{
    run(schedule_->take_due(static_cast<double>(clock_->nsecsElapsed()) / 1e9));
}

void PeriodicJobs::run(const std::vector<std::size_t>& due)
{
    for (const std::size_t i : due) {
        guarded(jobs_[i].tag, jobs_[i].run);
        // A job may have stopped them all (quitting): then nothing more runs.
        if (stopped_)
            return;
    }
    arm();
}

void PeriodicJobs::arm()
{
    if (jobs_.empty())
        return;
    const double wait = schedule_->next_due() - static_cast<double>(clock_->nsecsElapsed()) / 1e9;
    timer_->start(timer_ms(wait));
}
