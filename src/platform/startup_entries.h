#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text of each system's autostart entry for a command (the program's path and any arguments,
// one word each). Every word is quoted, so paths with spaces and shell characters start as they are.

// "pinchlet.desktop" in the XDG autostart folder: six lines. The Exec line quotes each word as
// desktop entries require, and TryExec names the program (the first word, an absolute path), so
// that the entry is skipped once the program is gone; nothing when a word holds a line break or
// another control character, or is not UTF-8, which an Exec line cannot carry.
std::optional<std::string> desktop_entry(const std::vector<std::string>& command);

// One word of an Exec line in double quotes, escaped for the quoting rule and then for the
// string-value rule that desktop entries apply before it.
std::string desktop_exec_word(std::string_view word);

// "Pinchlet.vbs" in the Windows Startup folder: one line that runs the command with a hidden
// window and without waiting for it.
std::string startup_vbs(const std::vector<std::string>& command);

// "com.pinchlet.pet.plist" in the macOS launch agents: three lines, the property list on the last.
std::string launch_agent_plist(const std::vector<std::string>& command);
