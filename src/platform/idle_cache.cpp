#include "platform/idle_cache.h"

double IdleCache::idle_seconds_cached(double max_age)
{
    double now = clock_.monotonic();
    if (now - measured_at_ > max_age) {
        value_ = desktop_.idle_seconds();
        measured_at_ = now;
    }
    return value_;
}
