#pragma once

#include <filesystem>
#include <string>

// A new folder in the system's temporary directory, named `prefix` and a unique suffix, that
// only this user can enter. Empty when it cannot be made.
std::filesystem::path make_private_temp_dir(const std::string& prefix);
