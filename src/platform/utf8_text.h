#pragma once

#include <string>
#include <string_view>

// Small text helpers for what other programs and the X server hand us.

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// The bytes with every ill-formed UTF-8 sequence replaced by U+FFFD, so that the text can go
// anywhere text goes (labels, JSON) whatever a window put in its title.
std::string repair_utf8(std::string_view bytes);

// The text without leading and trailing white space (space, tab, line feed, carriage return,
// vertical tab, form feed).
std::string_view trim_space(std::string_view text);
