#include "time_zone_env.h"

#include <cstdlib>
#include <ctime>

void set_time_zone_env(const std::optional<std::string>& zone)
{
    // An empty value removes the variable.
    _putenv_s("TZ", zone ? zone->c_str() : "");
    _tzset();
}
