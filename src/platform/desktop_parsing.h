#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/desktop.h"

// The rules every system's desktop queries share, and the parsers of the tools' output.

// Words that keep a window from being a window top: the pet's own windows, shell overlays and
// settings windows. Compared against the lower-cased title.
inline constexpr std::array<std::string_view, 6> EXCLUDE_TITLES = {
    "pinchlet", "program manager", "windows input experience", "microsoft text input", "nvidia geforce overlay",
    "settings",
};

// Whether a window with this (UTF-8) title is kept out of the window tops.
bool title_excluded(std::string_view title);

// Whether a window of this size, with its top edge at `top`, is big enough to stand on and not
// hugging the top of the screen: at least 150 x 80 px and its top below y = 4.
bool platform_size_ok(double width, double height, double top);

// The window top of an integer rectangle that passes platform_size_ok: (x + 8, x + width - 8, y).
std::optional<Platform> platform_of(int x, int y, int width, int height);

// A whole decimal number as a scripting language would read it: optional sign, digits, nothing
// else (white space around it allowed). Nothing when the text is not such a number or too big.
std::optional<long long> parse_integer(std::string_view text);

// One line of `wmctrl -lG`: id, desktop, x, y, width, height, machine, title.
std::optional<Platform> parse_wmctrl_line(std::string_view line);
// Every qualifying line of `wmctrl -lG`, in order.
std::vector<Platform> parse_wmctrl(std::string_view output);

// Seconds idle from `xprintidle` output (milliseconds); 0.0 when it is not a number.
double parse_xprintidle(std::string_view output);

// Seconds idle from `ioreg -c IOHIDSystem` output: the first line holding "HIDIdleTime", its
// nanoseconds after the last "="; 0.0 when there is no such line or its value is not a number.
double parse_ioreg_idle(std::string_view output);

// A pointer coordinate truncated toward zero; nothing for a value that is not a finite number
// or lies far off any screen.
std::optional<int> pointer_coordinate(double value);
