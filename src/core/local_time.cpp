#include "core/local_time.h"

#include <mutex>

namespace {
std::mutex localtime_mutex; // std::localtime shares one static buffer
}

std::tm local_tm(std::time_t t)
{
    std::lock_guard lock(localtime_mutex);
    const std::tm* tm = std::localtime(&t);
    return tm ? *tm : std::tm{};
}

std::string format_local(std::time_t t, const char* format)
{
    std::tm tm = local_tm(t);
    char buf[64];
    std::size_t n = std::strftime(buf, sizeof buf, format, &tm);
    return std::string(buf, n);
}
