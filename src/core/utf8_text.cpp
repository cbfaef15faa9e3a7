#include "core/utf8_text.h"

#include <algorithm>
#include <cstdio>

Utf8Char decode_utf8(std::string_view text, std::size_t pos)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t len;
    char32_t cp;
    char32_t min;
    if ((lead & 0xE0) == 0xC0)
        len = 2, cp = lead & 0x1F, min = 0x80;
    else if ((lead & 0xF0) == 0xE0)
        len = 3, cp = lead & 0x0F, min = 0x800;
    else if ((lead & 0xF8) == 0xF0)
        len = 4, cp = lead & 0x07, min = 0x10000;
    else
        return {};
    if (pos + len > text.size())
        return {};
    for (std::size_t i = 1; i < len; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80)
            return {};
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return {};
    return {cp, len};
}

bool is_valid_utf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t len = decode_utf8(bytes, i).len;
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

std::string repair_utf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t len = decode_utf8(bytes, i).len;
        if (len == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(bytes.substr(i, len));
            i += len;
        }
    }
    return out;
}

std::string_view trim_space(std::string_view text)
{
    constexpr std::string_view space = " \t\n\r\v\f";
    std::size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos)
        return {};
    std::size_t last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

namespace {

bool is_control(char32_t cp)
{
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

bool is_bidi_control(char32_t cp)
{
    return (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

void append_hex(std::string& out, const char* form, unsigned value)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, form, value);
    out += buf;
}

} // namespace

std::string clean_shown_text(std::string_view text, bool keep_line_breaks)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char c = decode_utf8(text, i);
        if (c.len == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        if (c.cp == '\n' || c.cp == 0x85) // line feed, next line (C1)
            out += keep_line_breaks ? '\n' : ' ';
        else if (c.cp == '\t')
            out += ' ';
        else if (c.cp == '\r' && !keep_line_breaks && (i + 1 >= text.size() || text[i + 1] != '\n'))
            out += ' ';
        else if (!is_control(c.cp) && !is_bidi_control(c.cp))
            out.append(text.substr(i, c.len));
        i += c.len;
    }
    return out;
}

std::string shorten_text(std::string_view text, std::size_t max_chars, std::size_t max_lines)
{
    // Where the text would be cut for each bound: after max_chars - 1 characters (room for the
    // mark), or before the line break that begins line max_lines + 1.
    std::size_t chars = 0, lines = 1, pos = 0, cut = std::string_view::npos;
    while (pos < text.size()) {
        if (chars == max_chars)
            break;
        if (chars + 1 == max_chars && cut == std::string_view::npos)
            cut = pos;
        if (text[pos] == '\n' && ++lines > max_lines) {
            cut = std::min(cut, pos);
            break;
        }
        pos += std::max<std::size_t>(decode_utf8(text, pos).len, 1);
        ++chars;
    }
    if (pos == text.size())
        return std::string(text);
    if (max_chars == 0)
        return {};
    std::string_view kept = text.substr(0, cut);
    while (!kept.empty() && (kept.back() == ' ' || kept.back() == '\n'))
        kept.remove_suffix(1);
    return std::string(kept) + "…";
}

std::string escape_for_log(std::string_view text, bool keep_line_breaks)
{
    std::string out;
    out.reserve(text.size());
    bool line_start = true;
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char c = decode_utf8(text, i);
        const bool was_line_start = line_start;
        line_start = false;
        if (c.len == 0) {
            append_hex(out, "\\x%02x", static_cast<unsigned char>(text[i]));
            ++i;
            continue;
        }
        i += c.len;
        if (c.cp == '\n' && keep_line_breaks) {
            out += '\n';
            line_start = true;
        } else if (c.cp == '\n') {
            out += "\\n";
        } else if (c.cp == '\r') {
            out += "\\r";
        } else if (c.cp == '\t') {
            out += "\\t";
        } else if (c.cp < 0x20 || c.cp == 0x7F) {
            append_hex(out, "\\x%02x", static_cast<unsigned>(c.cp));
        } else if (is_control(c.cp) || is_bidi_control(c.cp)) {
            append_hex(out, "\\u%04x", static_cast<unsigned>(c.cp));
        } else if (c.cp == '[' && was_line_start && keep_line_breaks) {
            out += "\\x5b";
        } else {
            out.append(text.substr(i - c.len, c.len));
        }
    }
    return out;
}
