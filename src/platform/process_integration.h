#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Fitting the program into the user's session: starting at login and leaving the terminal a
// development run was started from. The single-instance guard lives in single_instance.h.

// The marker of a process that has already left its terminal.
inline constexpr const char* DETACH_MARKER = "PINCHLET_DETACHED";

// This program's executable, absolute; empty when the system cannot say.
std::filesystem::path own_executable();

// The words of the command that starts the program at login: its own executable.
std::vector<std::string> launch_command();

// Writes this system's autostart entry for the command, replacing an older one: the desktop
// entry in $XDG_CONFIG_HOME/autostart (~/.config/autostart by default) on Linux, the launch agent
// on macOS, the script in the Startup folder on Windows. Every failure is ignored.
void install_startup(const std::vector<std::string>& command = launch_command());

// Lets a development run survive the closing of its terminal (macOS and Linux): starts `script`
// (this program when empty) again as the leader of a new session, with standard input from the
// null device, its output appended to the error log and `env_key` set to "1", then ends this
// process with status 0. Returns without doing anything in a packaged build, on Windows, in the
// relaunched copy, when started by the service manager, and on Linux when standard input is no
// terminal; also returns, leaving this process running, when the relaunch fails.
void detach_from_terminal(const std::filesystem::path& script = {}, const std::string& env_key = DETACH_MARKER);

// The Mac helper: on macOS the window facts, the idle time and pointer moves come from a system
// facility that is loaded at run time; when it cannot be loaded, the menu offers to install it.
struct HelperInstaller {
    std::vector<std::string> command; // the installer
    std::string retry_option;         // added for the second attempt
    std::string by_hand;              // what the user can type in a terminal instead
};
struct MacHelper {
    HelperInstaller installer;
    std::function<bool()> facility_missing; // true while the facility cannot be loaded
    std::function<bool()> reload_facility;  // forgets and looks afresh, true when it is there; any thread
};
// Nothing where the window facts come from the window system itself (Linux, Windows).
std::optional<MacHelper> mac_helper();
