#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Code-point-aware helpers for the texts of AI replies and prompts.

// The first n code points of UTF-8 text.
std::string first_code_points(std::string_view text, std::size_t n);

// The text cut at runs of Unicode white space (line breaks included) and joined with single
// spaces, so that no white space remains at either end.
std::string collapse_white_space(std::string_view text);

// The reply as it is shown: control characters and bidirectional overrides removed
// (clean_shown_text), white space collapsed to single spaces, then every double quote at
// the start and at the end removed. Empty when nothing but quotes and spaces is left.
std::string clean_reply(std::string_view text);
