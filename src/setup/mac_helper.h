#pragma once

#include <functional>
#include <string>

#include "platform/process_integration.h"

class Pet;

// The installer may take this long, in seconds, before it counts as failed.
inline constexpr double MAC_HELPER_TIMEOUT_S = 600.0;

inline constexpr const char* HELPER_INSTALLING = "Installing the Mac helper… this takes a minute 🛠";
inline constexpr const char* HELPER_ON =
    "Helper installed!! Window surfing and cursor stealing are ON. Watch this. 🦀🪟";
inline constexpr const char* HELPER_NEEDS_RESTART =
    "Helper installed — quit and start me once more to switch it on. 🦀";

// Runs the installer, a second time with its retry option when the first run did not end with
// status 0, then looks for the facility afresh with `reload`. Returns what the pet says about it.
// Blocking: a worker's job. A run that cannot start or outlasts `timeout` is logged as
// "mac_helper"; a plain non-zero exit is not.
std::string install_helper(const HelperInstaller& installer, double timeout, const std::function<bool()>& reload);

// The menu action: says that the install has begun and runs it on a worker, which reports
// through the pet's queue. Returns at once.
void install_mac_helper(Pet& pet, const std::function<void(std::function<void()>)>& start_worker, MacHelper helper);
