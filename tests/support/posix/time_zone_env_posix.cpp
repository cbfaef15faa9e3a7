#include "time_zone_env.h"

#include <cstdlib>
#include <ctime>

void set_time_zone_env(const std::optional<std::string>& zone)
{
    if (zone)
        setenv("TZ", zone->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}
