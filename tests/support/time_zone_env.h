#pragma once

#include <optional>
#include <string>

// Sets the TZ variable of the process (removes it for nothing) and has the C library read it again.
void set_time_zone_env(const std::optional<std::string>& zone);
