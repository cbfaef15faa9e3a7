#pragma once

#include "update/self_update.h"

// The self-update of the packaged build on Windows: the archive is downloaded and the new
// executable taken out of it (libzip), checked and swapped in by a batch script.

// The file name the new executable gets in the private folder.
inline constexpr const char* NEW_EXE_NAME = "pinchlet_new.exe";

// Makes the private folder "pinchlet_upd_…" in the temporary directory, downloads "update.zip"
// into it, unpacks the executable (and removes the archive), checks it and writes "swap.bat";
// returns the script's path.
// Throws std::runtime_error describing the failure, after removing the folder with everything in it.
std::filesystem::path prepare_windows_swap(HttpClient& http, const std::string& win_zip_url,
                                           const SelfUpdateSettings& settings);
