#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

// CPU time of the X server of DISPLAY, summed over its threads from the scheduler's nanosecond
// counters (the clock ticks of /proc/PID/stat are 10 ms coarse, as large as a whole second's work
// of a moving pet); -1 when it is not local. scripts/with-desktop.sh names its server (one started
// with -displayfd writes no lock file); others are found through their lock file.
inline double x_server_cpu_seconds()
{
    // scripts/with-desktop.sh names its server; others are found through their lock file.
    long pid = std::getenv("PINCHLET_X_SERVER_PID") ? std::atol(std::getenv("PINCHLET_X_SERVER_PID")) : 0;
    if (pid == 0) {
        std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
        const auto colon = display.find(':');
        if (colon == std::string::npos)
            return -1;
        std::ifstream lock("/tmp/.X" + std::to_string(std::atoi(display.c_str() + colon + 1)) + "-lock");
        if (!(lock >> pid))
            return -1;
    }
    long long ns = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream stat(task.path() / "schedstat");
        long long run = 0;
        if (stat >> run)
            ns += run;
    }
    return static_cast<double>(ns) / 1e9;
}
