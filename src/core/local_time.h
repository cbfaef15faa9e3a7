#pragma once

#include <ctime>
#include <string>

// The local calendar time of t; safe to call from any thread.
std::tm local_tm(std::time_t t);

// The local time of t formatted with strftime's format.
std::string format_local(std::time_t t, const char* format);
