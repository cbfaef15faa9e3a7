#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/rng.h"

// What the pet says about a newly copied text; plain rules, no clipboard.

inline constexpr double CLIP_COMMENT_GAP = 60.0; // seconds between two comments
inline constexpr std::size_t CLIP_MIN_CHARS = 3; // texts of this many characters or fewer are ignored
inline constexpr std::size_t CLIP_HEFTY_CHARS = 800;
inline constexpr std::size_t CLIP_AI_CHARS = 120; // how much of a copied error goes to the AI

struct ClipVerdict {
    enum class Kind { none, ai, line } kind = Kind::none;
    std::string text; // the line, or the extra prompt for the AI
};

// Characters as the clipboard counts them: code points, not bytes.
std::size_t code_points(std::string_view text);

// The verdict on a text that may be judged: the first of the comment tests that holds decides.
// Draws one random number only when no keyword test holds.
ClipVerdict judge_clip(const std::string& text, bool opt_brain, Rng& rng);

// The remark on a copy over CLIP_HEFTY_CHARS. It is also the verdict on a copy too large to be
// read: its size alone says it is that long, and its text, never looked at, holds no keyword.
ClipVerdict hefty_verdict();
