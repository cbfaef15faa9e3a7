#include "core/timer_ms.h"

#include <cmath>
#include <limits>

int timer_ms(double seconds)
{
    constexpr double longest = std::numeric_limits<int>::max();
    // A hair under a whole millisecond counts as that millisecond: 0.52 s stays 520 ms.
    const double ms = std::ceil(seconds * 1000.0 - 1e-6);
    if (!(ms > 0.0))
        return 0; // over already, or NaN
    if (ms >= longest)
        return std::numeric_limits<int>::max();
    return static_cast<int>(ms);
}
