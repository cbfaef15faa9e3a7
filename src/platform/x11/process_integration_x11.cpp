#include "platform/process_integration.h"

#include "core/atomic_file.h"
#include "core/private_file.h"
#include "platform/startup_entries.h"
#include "platform/system.h"

std::filesystem::path own_executable()
{
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe;
}

std::vector<std::string> launch_command()
{
    return {own_executable().string()};
}

void install_startup(const std::vector<std::string>& command)
{
    const auto text = desktop_entry(command);
    if (!text)
        return;
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the base directory rules say.
    std::filesystem::path config = env_path("XDG_CONFIG_HOME");
    if (!config.is_absolute())
        config = home_dir() / ".config";
    const auto folder = config / "autostart";
    // A missing folder is made the user's alone, as the base directory rules ask; one that exists
    // is shared with other programs and keeps its mode.
    std::error_code ec;
    if (create_private_dirs(folder, ec))
        write_file_atomic(folder / "pinchlet.desktop", *text);
}

std::optional<MacHelper> mac_helper()
{
    return std::nullopt;
}
