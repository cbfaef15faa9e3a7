#pragma once

#include <filesystem>

// Starts the self-update's swap script with the system's command processor, detached from the
// program, without a console window and inheriting no handle, so that it outlives the program.
// False when it could not be started; always false where the program never replaces itself.
bool start_swap_script(const std::filesystem::path& script);
