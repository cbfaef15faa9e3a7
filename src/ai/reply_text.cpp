#include "ai/reply_text.h"

#include <cstdint>

namespace {

// Decodes the code point starting at text[pos]; returns its length in bytes, 0 when malformed.
// Malformed bytes count as one character each.
std::size_t decode(std::string_view text, std::size_t pos, char32_t& cp)
{
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    std::uint8_t lead = byte(pos);
    std::size_t len;
    char32_t min;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        len = 2, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        len = 3, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        len = 4, cp = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (pos + len > text.size())
        return 0;
    for (std::size_t i = 1; i < len; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

// The Unicode White_Space property.
bool is_white_space(char32_t cp)
{
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680
        || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F
        || cp == 0x205F || cp == 0x3000;
}

}  // namespace

std::string first_code_points(std::string_view text, std::size_t n)
{
    std::size_t pos = 0;
    char32_t cp;
    for (std::size_t count = 0; count < n && pos < text.size(); ++count) {
        std::size_t len = decode(text, pos, cp);
        pos += len ? len : 1;
    }
    return std::string(text.substr(0, pos));
}

std::string collapse_white_space(std::string_view text)
{
    std::string out;
    bool gap = false;
    char32_t cp;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t len = decode(text, pos, cp);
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
    std::string joined = collapse_white_space(text);
    auto start = joined.find_first_not_of('"');
    auto end = joined.find_last_not_of('"');
    // Spaces left between the quotes alone ("" or " ") would make an empty bubble.
    if (joined.find_first_not_of("\" ") == std::string::npos)
        return {};
    return joined.substr(start, end - start + 1);
}
