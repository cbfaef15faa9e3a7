// The AI's reply as the pet shows it: whatever the reply holds, the shown text is well-formed
// UTF-8 with no control or direction character, single spaces only, no double quote at either
// end, and nothing but those is taken out of what the reply said.
#include "ai/reply_text.h"
#include "core/utf8_text.h"

#include "fuzz_check.h"

namespace {

bool shows_cleanly(std::string_view text)
{
    return is_valid_utf8(text) && clean_shown_text(text, false) == text;
}

std::size_t code_points(std::string_view text)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++n)
        i += std::max<std::size_t>(1, decode_utf8(text, i).len);
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view reply = fuzz::bytes(data, size);
    const std::string shown = clean_reply(reply);
    FUZZ_CHECK(shows_cleanly(shown));
    FUZZ_CHECK(shown.find("  ") == std::string::npos);
    FUZZ_CHECK(shown.empty() || (shown.front() != '"' && shown.back() != '"'));
    FUZZ_CHECK(shown.empty() || shown.find_first_not_of("\" ") != std::string::npos);
    // Only quotes at the ends go: the shown text stands whole in the collapsed reply.
    const std::string collapsed = collapse_white_space(clean_shown_text(reply));
    const std::size_t at = collapsed.find(shown);
    FUZZ_CHECK(at != std::string::npos);
    if (!shown.empty()) {
        FUZZ_CHECK(collapsed.substr(0, at).find_first_not_of('"') == std::string::npos);
        FUZZ_CHECK(collapsed.substr(at + shown.size()).find_first_not_of('"') == std::string::npos);
    }
    FUZZ_CHECK(collapse_white_space(collapsed) == collapsed);
    FUZZ_CHECK(collapsed.empty() || (collapsed.front() != ' ' && collapsed.back() != ' '));

    const std::string head = first_code_points(reply, 120);
    FUZZ_CHECK(reply.starts_with(head));
    FUZZ_CHECK(code_points(head) <= 120);
    FUZZ_CHECK(head.size() == reply.size() || code_points(head) == 120 || !is_valid_utf8(reply));
    return 0;
}
