#include "platform/swap_launch.h"

// These systems update through the download page: there is no swap script to start.
bool start_swap_script(const std::filesystem::path&)
{
    return false;
}
