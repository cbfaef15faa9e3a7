#include "core/config_dir.h"

#include "core/private_file.h"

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
    // A relative XDG_CONFIG_HOME is ignored. Absolute means a POSIX path here, whatever system
    // the rule is computed on.
    const std::string xdg = xdg_config_home_env_or_empty.generic_string();
    const bool usable = !xdg.empty() && xdg.front() == '/';
    return (usable ? xdg_config_home_env_or_empty : home / ".config") / "pinchlet";
}

bool create_config_dir(const std::filesystem::path& dir)
{
    std::error_code ec;
    return create_private_dirs(dir, ec);
}
