#include "core/clock.h"

#include <chrono>

namespace {

template <typename C> double seconds_of()
{
    return std::chrono::duration<double>(C::now().time_since_epoch()).count();
}

} // namespace

SystemClock::SystemClock()
    : start_wall_(seconds_of<std::chrono::system_clock>()), start_steady_(seconds_of<std::chrono::steady_clock>())
{
}

double SystemClock::wall() const
{
    return seconds_of<std::chrono::system_clock>();
}

double SystemClock::monotonic() const
{
    return start_wall_ + (seconds_of<std::chrono::steady_clock>() - start_steady_);
}
