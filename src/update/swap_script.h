#pragma once

#include <optional>
#include <string>

// The text of "swap.bat", which replaces the program's executable once the program has quit:
// it tries to copy the new executable over the old one once a second, at most 40 times, then
// starts the program (new or old), deletes the new file and itself. ASCII with CR LF line ends.
// Paths are UTF-8; nothing when either is not printable ASCII or holds a double quote, which a
// batch file cannot carry.
std::optional<std::string> swap_script(const std::string& new_exe, const std::string& own_exe);
