#include "core/json_text.h"

#include "core/utf8_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

using Json = nlohmann::ordered_json;

} // namespace

// Our writer recurses, so a document nested absurdly deep is refused before it is parsed.
bool json_nesting_within_limit(std::string_view bytes)
{
    int depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (char c : bytes) {
        if (in_string) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > JSON_MAX_DEPTH)
                return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

namespace {

// Decodes one UTF-8 sequence at text[i]; advances i. Invalid input gives U+FFFD and one byte.
char32_t next_code_point(std::string_view text, std::size_t& i)
{
    const Utf8Char c = decode_utf8(text, i);
    i += std::max<std::size_t>(c.len, 1);
    return c.len ? c.cp : 0xFFFD;
}

void append_escape(std::string& out, unsigned unit)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "\\u%04x", unit);
    out += buf;
}

void append_code_point(std::string& out, char32_t cp)
{
    switch (cp) {
    case '"':
        out += "\\\"";
        return;
    case '\\':
        out += "\\\\";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    case '\b':
        out += "\\b";
        return;
    case '\f':
        out += "\\f";
        return;
    default:
        break;
    }
    if (cp < 0x20 || (cp >= 0x7F && cp < 0x10000)) {
        append_escape(out, cp);
    } else if (cp >= 0x10000) {
        char32_t v = cp - 0x10000;
        append_escape(out, 0xD800 + (v >> 10));
        append_escape(out, 0xDC00 + (v & 0x3FF));
    } else {
        out += static_cast<char>(cp);
    }
}

struct Style {
    bool pretty;
};

void write_value(std::string& out, const Json& v, Style style, int depth);

void write_newline(std::string& out, int depth)
{
    out += '\n';
    out.append(static_cast<std::size_t>(depth), ' ');
}

template <typename Range, typename WriteItem>
void write_container(std::string& out, const Range& items, char open, char close, Style style, int depth,
                     WriteItem write_item)
{
    out += open;
    bool first = true;
    for (const auto& item : items) {
        if (!first)
            out += style.pretty ? "," : ", ";
        first = false;
        if (style.pretty)
            write_newline(out, depth + 1);
        write_item(item);
    }
    if (style.pretty && !first)
        write_newline(out, depth);
    out += close;
}

void write_value(std::string& out, const Json& v, Style style, int depth)
{
    if (v.is_object()) {
        write_container(out, v.items(), '{', '}', style, depth, [&](const auto& member) {
            out += quote_ascii(member.key());
            out += ": ";
            write_value(out, member.value(), style, depth + 1);
        });
    } else if (v.is_array()) {
        write_container(out, v, '[', ']', style, depth,
                        [&](const Json& element) { write_value(out, element, style, depth + 1); });
    } else if (v.is_string()) {
        out += quote_ascii(v.get_ref<const std::string&>());
    } else if (v.is_discarded()) {
        out += "null";
    } else {
        // Numbers, booleans and null: nlohmann writes reals in their shortest round-trip form.
        out += v.dump();
    }
}

std::string dump(const Json& value, Style style)
{
    std::string out;
    write_value(out, value, style, 0);
    return out;
}

} // namespace

nlohmann::ordered_json parse_json(std::string_view bytes)
{
    if (bytes.find('\0') != std::string_view::npos)
        return Json(Json::value_t::discarded);
    return Json::parse(bytes.begin(), bytes.end(), nullptr, false);
}

nlohmann::ordered_json parse_object(std::string_view bytes)
{
    if (!json_nesting_within_limit(bytes))
        return Json::object();
    Json doc = parse_json(bytes);
    if (doc.is_discarded() || !doc.is_object())
        return Json::object();
    return doc;
}

std::string dump_pretty(const nlohmann::ordered_json& value)
{
    return dump(value, Style{true});
}

std::string dump_line(const nlohmann::ordered_json& value)
{
    return dump(value, Style{false});
}

std::string quote_ascii(std::string_view text)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();)
        append_code_point(out, next_code_point(text, i));
    out += '"';
    return out;
}
