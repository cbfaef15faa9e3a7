#include "app/guard.h"

#include <QTimer>

#include <exception>

#include "core/error_log.h"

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
    QTimer::singleShot(delay_ms, context, [tag = std::move(tag), job = std::move(job)] { guarded(tag, job); });
}

PeriodicJob::PeriodicJob(std::string tag, int first_ms, int period_ms, std::function<void()> job)
    : timer_(std::make_unique<QTimer>()), tag_(std::move(tag)), first_ms_(first_ms), period_ms_(period_ms),
      job_(std::move(job))
{
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] { run(); });
}

PeriodicJob::~PeriodicJob() = default;

void PeriodicJob::start()
{
    stopped_ = false;
    timer_->start(first_ms_);
}

void PeriodicJob::stop()
{
    stopped_ = true;
    timer_->stop();
}

void PeriodicJob::run()
{
    guarded(tag_, job_);
    // The job may have stopped its own timer (quitting): then it stays stopped.
    if (!stopped_)
        timer_->start(period_ms_);
}
