#include "ai/reply_text.h"

#include <algorithm>

#include "core/utf8_text.h"

namespace {

// The Unicode White_Space property.
bool is_white_space(char32_t cp)
{
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680
        || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F
        || cp == 0x3000;
}

} // namespace

std::string first_code_points(std::string_view text, std::size_t n)
{
    std::size_t pos = 0;
    for (std::size_t count = 0; count < n && pos < text.size(); ++count)
        pos += std::max<std::size_t>(decode_utf8(text, pos).len, 1); // malformed bytes count one each
    return std::string(text.substr(0, pos));
}

std::string collapse_white_space(std::string_view text)
{
    std::string out;
    bool gap = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const auto [cp, decoded] = decode_utf8(text, pos);
        std::size_t len = decoded;
        if (len && is_white_space(cp)) {
            gap = !out.empty();
        } else {
            if (gap)
                out += ' ';
            gap = false;
            len = len ? len : 1;
            out.append(text.substr(pos, len));
        }
        pos += len;
    }
    return out;
}

std::string clean_reply(std::string_view text)
{
    // Control characters and bidirectional overrides never reach a bubble.
    std::string joined = collapse_white_space(clean_shown_text(text));
    auto start = joined.find_first_not_of('"');
    auto end = joined.find_last_not_of('"');
    // Spaces left between the quotes alone ("" or " ") would make an empty bubble.
    if (joined.find_first_not_of("\" ") == std::string::npos)
        return {};
    return joined.substr(start, end - start + 1);
}
