#pragma once

#include <filesystem>
#include <string>

// Facts about the system the program runs on, and the few process settings that differ.
extern const bool IS_WIN;
extern const bool IS_MAC;

// The value of an environment variable as UTF-8, or empty.
std::string env_var(const char* name);

// The value of an environment variable that names a folder, or empty. Read in the system's own
// encoding for file names, so that any folder name comes through whole.
std::filesystem::path env_path(const char* name);

// The user's home directory.
std::filesystem::path home_dir();

// Keeps a closing terminal from ending the pet (where the system has a hang-up signal).
void ignore_hangup();
