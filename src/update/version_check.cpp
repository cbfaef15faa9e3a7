#include "update/version_check.h"

#include "core/utf8_text.h"

#include <algorithm>

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

std::string piece_number(std::string_view piece)
{
    std::string digits;
    for (char c : piece)
        if (is_digit(c) && !(digits.empty() && c == '0'))
            digits += c;
    return digits.empty() ? "0" : digits;
}

// Compares two numbers written without leading zeros.
int compare_numbers(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

bool starts_with_no_case(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
               return p == (t >= 'A' && t <= 'Z' ? t - 'A' + 'a' : t);
           });
}

// An absolute http(s) address with a host and nothing a browser or shell could misread.
bool is_web_address(std::string_view url)
{
    std::size_t after = starts_with_no_case(url, "https://") ? 8 : starts_with_no_case(url, "http://") ? 7 : 0;
    if (after == 0 || after == url.size() || url[after] == '/')
        return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f || c == '"' || c == '\\';
    });
}

} // namespace

std::vector<std::string> version_tuple(std::string_view version)
{
    std::vector<std::string> numbers;
    for (;;) {
        std::size_t dot = version.find('.');
        numbers.push_back(piece_number(version.substr(0, dot)));
        if (dot == std::string_view::npos)
            return numbers;
        version.remove_prefix(dot + 1);
    }
}

bool is_newer_version(std::string_view candidate, std::string_view current)
{
    if (candidate.empty())
        return false;
    const auto a = version_tuple(candidate);
    const auto b = version_tuple(current);
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (int order = compare_numbers(a[i], b[i]); order != 0)
            return order > 0;
    return a.size() > b.size();
}

std::optional<nlohmann::ordered_json> read_version_doc(std::string_view body, std::string& error)
{
    if (!is_valid_utf8(body)) {
        error = "version document is not UTF-8";
        return std::nullopt;
    }
    auto doc = nlohmann::ordered_json::parse(body, nullptr, false);
    if (doc.is_discarded()) {
        error = "version document is not JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = "version document is not a JSON object";
        return std::nullopt;
    }
    return doc;
}

std::string doc_version(const nlohmann::ordered_json& doc)
{
    auto it = doc.find("version");
    if (it == doc.end())
        return {};
    if (it->is_number())
        return it->dump();
    return doc_text(doc, "version");
}

std::string doc_text(const nlohmann::ordered_json& doc, const char* member)
{
    auto it = doc.find(member);
    if (it == doc.end() || !it->is_string())
        return {};
    return std::string(trim_space(it->get_ref<const std::string&>()));
}

std::string download_page(const nlohmann::ordered_json& doc, std::string_view site_url)
{
    std::string url = doc_text(doc, "url");
    if (is_web_address(url))
        return url;
    while (!site_url.empty() && site_url.back() == '/')
        site_url.remove_suffix(1);
    return std::string(site_url) + "/#buy";
}
