#include "core/file_times.h"

#include <chrono>

double mtime(const std::filesystem::path& file)
{
    std::error_code ec;
    auto written = std::filesystem::last_write_time(file, ec);
    if (ec)
        return 0.0;
    auto since_epoch = std::chrono::file_clock::to_sys(written).time_since_epoch();
    return std::chrono::duration<double>(since_epoch).count();
}
