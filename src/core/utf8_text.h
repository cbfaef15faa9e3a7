#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 text as other programs, the X server, files and servers hand it to us.

// The code point at text[pos] and the length of its sequence in bytes; a length of 0 when the
// bytes there are not well-formed UTF-8 (overlong forms, surrogates, values past U+10FFFF,
// cut-off sequences).
struct Utf8Char {
    char32_t cp = 0;
    std::size_t len = 0;
};
Utf8Char decode_utf8(std::string_view text, std::size_t pos);

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// The bytes with every ill-formed UTF-8 sequence replaced by U+FFFD, so that the text can go
// anywhere text goes (labels, JSON) whatever a window put in its title.
std::string repair_utf8(std::string_view bytes);

// The text without leading and trailing white space (space, tab, line feed, carriage return,
// vertical tab, form feed).
std::string_view trim_space(std::string_view text);
