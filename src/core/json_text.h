#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

// The two written forms of the program's JSON files, and the tolerant reading of both.

// The one JSON value that bytes hold; a discarded value when they are not JSON or hold anything
// but white space after the value (a NUL byte included, which the parser alone would take for the
// end of the text, dropping what follows it).
nlohmann::ordered_json parse_json(std::string_view bytes);

// The object held in bytes. Bytes that are not UTF-8, not JSON, nested deeper than
// JSON_MAX_DEPTH, or JSON whose top level is not an object, give an empty object.
nlohmann::ordered_json parse_object(std::string_view bytes);

inline constexpr int JSON_MAX_DEPTH = 512;

// Whether the JSON text nests arrays and objects at most JSON_MAX_DEPTH deep (a quick scan that
// does not parse; brackets inside strings do not count). Files and replies are checked with it
// before they are parsed.
bool json_nesting_within_limit(std::string_view bytes);

// The config.json form: one member or element per line, indented one space per level,
// ": " after names, everything outside ASCII as \u escapes. No line break at the end.
std::string dump_pretty(const nlohmann::ordered_json& value);

// The state.json form: one line, ", " between members and elements, ": " after names,
// everything outside ASCII as \u escapes.
std::string dump_line(const nlohmann::ordered_json& value);

// A JSON string literal with the escapes of both forms; invalid UTF-8 becomes U+FFFD.
std::string quote_ascii(std::string_view text);
