#include "behaviours/clipboard_rules.h"

#include <algorithm>
#include <cctype>

#include "ai/reply_text.h"
#include "core/utf8_text.h"

namespace {

std::string lower_ascii(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool contains_any(const std::string& text, std::initializer_list<std::string_view> words)
{
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view w) { return text.find(w) != std::string::npos; });
}

} // namespace

std::size_t code_points(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count)
        pos += std::max<std::size_t>(1, decode_utf8(text, pos).len);
    return count;
}

ClipVerdict judge_clip(const std::string& text, bool opt_brain, Rng& rng)
{
    const std::string low = lower_ascii(text);
    if (contains_any(low, {"traceback", "exception", "error"})) {
        if (opt_brain)
            return {ClipVerdict::Kind::ai,
                    "He just copied an error message: \"" + first_code_points(text, CLIP_AI_CHARS)
                        + "\". React to that."};
        return {ClipVerdict::Kind::line, "Copying errors again? Paste it to Claude, partner."};
    }
    if (contains_any(low, {"stackoverflow", "stack overflow"}))
        return {ClipVerdict::Kind::line, "Ctrl+C Ctrl+V engineer detected 🤨 (no shame, ship it)"};
    if (low.starts_with("http"))
        return {ClipVerdict::Kind::line, "A link! Hoarding tabs again, are we?"};
    if (code_points(text) > CLIP_HEFTY_CHARS)
        return hefty_verdict();
    if (rng.random() < 0.2)
        return {ClipVerdict::Kind::line, "I saw what you copied. Interesting. VERY interesting."};
    return {};
}

ClipVerdict hefty_verdict()
{
    return {ClipVerdict::Kind::line, "That is a HEFTY copy. Chunky. I respect it."};
}
