#include "core/config_dir.h"

std::filesystem::path config_dir_for(bool packaged, bool is_win, bool is_mac,
                                     const std::filesystem::path& appdata_env_or_empty,
                                     const std::filesystem::path& home, const std::filesystem::path& exe_dir,
                                     const std::filesystem::path& xdg_config_home_env_or_empty)
{
    if (!packaged)
        return exe_dir;
    if (is_win) {
        return (appdata_env_or_empty.empty() ? home : appdata_env_or_empty) / "Pinchlet";
    }
    if (is_mac)
        return home / "Library" / "Application Support" / "Pinchlet";
    const bool usable = xdg_config_home_env_or_empty.is_absolute();
    return (usable ? xdg_config_home_env_or_empty : home / ".config") / "pinchlet";
}

bool create_config_dir(const std::filesystem::path& dir)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return std::filesystem::is_directory(dir, ec);
}
