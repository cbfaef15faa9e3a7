#include "platform/desktop_parsing.h"

#include <charconv>
#include <climits>
#include <string>

#include "core/utf8_text.h"

namespace {

bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Splits on runs of white space into at most `max_fields` fields; the last one keeps the rest
// of the line from its first non-space character on.
std::vector<std::string_view> split_fields(std::string_view line, std::size_t max_fields)
{
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && is_space(line[i]))
            ++i;
        if (i == line.size())
            break;
        if (fields.size() + 1 == max_fields) {
            fields.push_back(line.substr(i));
            break;
        }
        std::size_t end = i;
        while (end < line.size() && !is_space(line[end]))
            ++end;
        fields.push_back(line.substr(i, end - i));
        i = end;
    }
    return fields;
}

} // namespace

bool title_excluded(std::string_view title)
{
    std::string lower(title);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    for (std::string_view word : EXCLUDE_TITLES)
        if (lower.find(word) != std::string::npos)
            return true;
    return false;
}

bool platform_size_ok(double width, double height, double top)
{
    return width >= 150 && height >= 80 && top > 4;
}

std::optional<Platform> platform_of(int x, int y, int width, int height)
{
    if (!platform_size_ok(width, height, y))
        return std::nullopt;
    return Platform{x + 8, x + width - 8, y};
}

std::optional<long long> parse_integer(std::string_view text)
{
    text = trim_space(text);
    bool plus = !text.empty() && text.front() == '+';
    if (plus)
        text.remove_prefix(1);
    if (text.empty() || (plus && text.front() == '-'))
        return std::nullopt;
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<Platform> parse_wmctrl_line(std::string_view line)
{
    std::vector<std::string_view> f = split_fields(line, 8);
    if (f.size() < 6)
        return std::nullopt;
    auto x = parse_integer(f[2]), y = parse_integer(f[3]);
    auto w = parse_integer(f[4]), h = parse_integer(f[5]);
    if (!x || !y || !w || !h)
        return std::nullopt;
    if (f.size() == 8 && title_excluded(f[7]))
        return std::nullopt;
    // Screen coordinates are far from the ends of int; a tool that says otherwise gives nothing.
    for (long long v : {*x, *y, *w, *h})
        if (v < INT_MIN / 4 || v > INT_MAX / 4)
            return std::nullopt;
    return platform_of(static_cast<int>(*x), static_cast<int>(*y), static_cast<int>(*w), static_cast<int>(*h));
}

std::vector<Platform> parse_wmctrl(std::string_view output)
{
    std::vector<Platform> platforms;
    while (!output.empty()) {
        std::size_t end = output.find('\n');
        std::string_view line = output.substr(0, end);
        if (auto p = parse_wmctrl_line(line))
            platforms.push_back(*p);
        if (end == std::string_view::npos)
            break;
        output.remove_prefix(end + 1);
    }
    return platforms;
}

double parse_xprintidle(std::string_view output)
{
    auto ms = parse_integer(output);
    return ms ? static_cast<double>(*ms) / 1000.0 : 0.0;
}

double parse_ioreg_idle(std::string_view output)
{
    std::size_t at = output.find("HIDIdleTime");
    if (at == std::string_view::npos)
        return 0.0;
    std::size_t begin = output.rfind('\n', at);
    begin = begin == std::string_view::npos ? 0 : begin + 1;
    std::string_view line = output.substr(begin, output.find('\n', at) - begin);
    auto ns = parse_integer(line.substr(line.rfind('=') + 1));
    return ns ? static_cast<double>(*ns) / 1e9 : 0.0;
}

std::optional<int> pointer_coordinate(double value)
{
    if (!(value > -1e6 && value < 1e6))
        return std::nullopt;
    return static_cast<int>(value);
}
