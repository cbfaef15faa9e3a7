#include "platform/process_integration.h"

#include "core/atomic_file.h"
#include "platform/macos/quartz.h"
#include "platform/run_quiet.h"
#include "platform/startup_entries.h"
#include "platform/system.h"

#include <mach-o/dyld.h>

#include <cstdint>

std::filesystem::path own_executable()
{
    std::uint32_t size = 0;
    _NSGetExecutablePath(nullptr, &size);
    std::string path(size, '\0');
    if (_NSGetExecutablePath(path.data(), &size) != 0)
        return {};
    std::error_code ec;
    auto exe = std::filesystem::canonical(path.c_str(), ec);
    return ec ? std::filesystem::path() : exe;
}

std::vector<std::string> launch_command()
{
    return {own_executable().string()};
}

void install_startup(const std::vector<std::string>& command)
{
    const auto folder = home_dir() / "Library" / "LaunchAgents";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const auto plist = folder / "com.pinchlet.pet.plist";
    if (ec || !write_file_atomic(plist, launch_agent_plist(command)))
        return;
    run_quiet({"launchctl", "unload", plist.string()});
    run_quiet({"launchctl", "load", "-w", plist.string()});
}

// The facility is part of the system: what brings a missing piece back is the system's own
// recommended software update.
std::optional<MacHelper> mac_helper()
{
    return MacHelper{{{"/usr/sbin/softwareupdate", "--install", "--recommended"},
                      "--agree-to-license",
                      "sudo softwareupdate --install --recommended"},
                     [] { return !quartz(); },
                     [] {
                         reset_quartz();
                         return quartz().has_value();
                     }};
}
