#pragma once

#include <filesystem>
#include <string>

// The per-user directory. A development run keeps its files beside its executable; a
// packaged build uses "Pinchlet" in APPDATA (or in the home directory when APPDATA is not set)
// on Windows, "~/Library/Application Support/Pinchlet" on macOS and "pinchlet" in the XDG
// configuration directory elsewhere: XDG_CONFIG_HOME when it holds an absolute path, else
// "~/.config" (relative paths there are invalid by the XDG rules and ignored). Whether this is
// a packaged build is PACKAGED_BUILD in "build_info.h".
std::filesystem::path config_dir_for(bool packaged, bool is_win, bool is_mac,
                                     const std::filesystem::path& appdata_env_or_empty,
                                     const std::filesystem::path& home, const std::filesystem::path& exe_dir,
                                     const std::filesystem::path& xdg_config_home_env_or_empty);

// Creates the directory with any missing parents, each readable by its owner only (0700) whatever
// the umask; an existing directory is fine and keeps its mode. Reports whether the directory
// exists afterwards.
bool create_config_dir(const std::filesystem::path& dir);
