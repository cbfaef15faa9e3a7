#include "core/job_schedule.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// How early a job may run to share a wake: an eighth of its period.
constexpr double EARLY_SHARE = 1.0 / 8.0;

} // namespace

std::size_t JobSchedule::add(double first, double period)
{
    jobs_.push_back({first, period, first});
    return jobs_.size() - 1;
}

void JobSchedule::start(double now)
{
    for (Job& job : jobs_)
        job.due = now + job.first;
}

std::vector<std::size_t> JobSchedule::take_due(double now)
{
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < jobs_.size(); ++i) {
        Job& job = jobs_[i];
        if (job.due > now + job.period * EARLY_SHARE)
            continue;
        due.push_back(i);
        job.due += job.period;
        if (job.due <= now)
            job.due += job.period * (std::floor((now - job.due) / job.period) + 1.0);
    }
    return due;
}

double JobSchedule::next_due() const
{
    double earliest = std::numeric_limits<double>::infinity();
    for (const Job& job : jobs_)
        earliest = std::min(earliest, job.due);
    return earliest;
}
