#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The version document on the product site and the question it answers: is there a newer
// version than this one? Versions are compared as digit strings, so no number is too long.

inline constexpr const char* APP_VERSION = "1.6";

// The largest version document read; a longer one is a failed check.
inline constexpr std::size_t VERSION_DOC_MAX_BYTES = 64 * 1024;

// One number per dot-separated piece: the piece's decimal digits joined, without leading zeros
// ("0" for a piece without digits). "1.6.1b2" gives {"1", "6", "12"}; never empty.
std::vector<std::string> version_tuple(std::string_view version);

// Whether `candidate` names a later version than `current`: the first differing number decides;
// when all shared numbers are equal the longer sequence is the later one. An empty candidate
// never is.
bool is_newer_version(std::string_view candidate, std::string_view current = APP_VERSION);

// The version document held in a reply body, or nothing when the body is not UTF-8, not JSON or
// not a JSON object (why goes into `error`).
std::optional<nlohmann::ordered_json> read_version_doc(std::string_view body, std::string& error);

// The document's "version" as text, trimmed: a string as it is, a number in its decimal form
// (1.10 reads "1.1"); anything else, or no member, gives "".
std::string doc_version(const nlohmann::ordered_json& doc);

// A member that is a string, trimmed; "" for any other type or no member ("notes", "win").
std::string doc_text(const nlohmann::ordered_json& doc, const char* member);

// The page to send the user to: the document's "url" when it is an http or https address,
// otherwise the product site's download page (site root with the fragment "buy").
std::string download_page(const nlohmann::ordered_json& doc, std::string_view site_url);
