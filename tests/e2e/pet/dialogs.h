#pragma once

// The program's dialogs as the user meets them: found by title on the test display, typed into
// and answered with xdotool.
#include <chrono>
#include <string>
#include <vector>

namespace e2e {

// The id of a visible window with exactly this title, other than `except`, as soon as one is
// mapped; "" when none is within `limit`.
std::string wait_dialog(const std::string& title, std::chrono::milliseconds limit, const std::string& except = "");

// The window that has the keyboard focus, in decimal.
std::string focused_window();

// Whether the window manager framed the window (it is managed and has borders).
bool framed(const std::string& id);

// Whether the window asked to stay above the others, as the pet does.
bool kept_above(const std::string& id);

// Types text, or presses keys ("Return", "Tab", ...), into the focused window.
void type(const std::string& text);
void keys(const std::vector<std::string>& names);

} // namespace e2e
