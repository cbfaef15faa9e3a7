#pragma once

#include <cstddef>
#include <cstdint>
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

// Text from outside (AI replies, names, window titles, companion and clipboard text) as it may be
// shown in a bubble: ill-formed UTF-8 becomes U+FFFD; control characters (C0, DEL, C1) and the
// bidirectional embeddings, overrides and isolates (U+202A-U+202E, U+2066-U+2069) are removed;
// a tab becomes a space. With keep_line_breaks "\n", "\r\n" and U+0085 (next line) become one
// "\n" (a lone "\r" is removed); without, each of them and a lone "\r" becomes a space.
std::string clean_shown_text(std::string_view text, bool keep_line_breaks = true);

// Text from outside bounded for showing: at most `max_chars` characters (code points) and
// `max_lines` lines. Text that is longer loses its end, and what is left (without the white space
// at its end) ends in "…" within those bounds. Ill-formed bytes count one character each.
std::string shorten_text(std::string_view text, std::size_t max_chars, std::size_t max_lines = SIZE_MAX);

// Text from outside as it is written to the error log: the characters clean_shown_text removes
// are written as escapes instead ("\t", "\r", "\n", "\x1b" for C0 and DEL, "\u202e" for C1 and
// the bidirectional controls, "\xff" for each byte of ill-formed UTF-8). With keep_line_breaks
// a "\n" stays a line break, and a "[" at the start of a line is written "\x5b", so that no line
// of the text can pass for the head of a log entry.
std::string escape_for_log(std::string_view text, bool keep_line_breaks = true);
