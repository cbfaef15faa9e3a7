#include "core/json_text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <random>

using Json = nlohmann::ordered_json;

namespace {

const char* const PRETTY_FIXTURE = R"({
 "name": "Zo\u00eb \ud83e\udd80",
 "nested": {
  "a": [
   1,
   2.5,
   {
    "b": null
   }
  ],
  "e": {},
  "f": []
 },
 "flag": true
})";

const char* const LINE_FIXTURE =
    R"({"sounds": true, "brain": false, "commits": 3, "update_snooze": 1765800000.5, "list": [1, "x", []], "obj": {"k": "\u00fc"}, "n": null})";

} // namespace

TEST(JsonText, PrettyFormIsByteExact)
{
    Json doc = Json::object();
    doc["name"] = "Zo\u00eb \U0001F980";
    doc["nested"]["a"] = Json::array({1, 2.5, Json::object({{"b", nullptr}})});
    doc["nested"]["e"] = Json::object();
    doc["nested"]["f"] = Json::array();
    doc["flag"] = true;
    EXPECT_EQ(dump_pretty(doc), PRETTY_FIXTURE);
}

TEST(JsonText, LineFormIsByteExact)
{
    Json doc = parse_object(LINE_FIXTURE);
    EXPECT_EQ(doc["obj"]["k"], "\u00fc");
    EXPECT_EQ(dump_line(doc), LINE_FIXTURE);
}

TEST(JsonText, BothFormsReadBackToTheSameDocument)
{
    for (const char* text : {PRETTY_FIXTURE, LINE_FIXTURE}) {
        Json doc = parse_object(text);
        ASSERT_FALSE(doc.empty()) << text;
        EXPECT_EQ(dump_pretty(doc), dump_pretty(parse_object(dump_line(doc))));
        EXPECT_EQ(parse_object(dump_pretty(doc)), doc);
    }
}

TEST(JsonText, StringEscapes)
{
    struct Case {
        std::string text;
        std::string quoted;
    };
    const Case cases[] = {
        {"plain / text", R"("plain / text")"},
        {"a\"b\\c", R"("a\"b\\c")"},
        {"\n\r\t\b\f", R"("\n\r\t\b\f")"},
        {std::string("\x01\x1f\x7f", 3), R"("\u0001\u001f\u007f")"},
        {std::string("\0", 1), R"("\u0000")"},
        {"\u00e9\u20ac", R"("\u00e9\u20ac")"},
        {"\U0001F600\U0010FFFF", R"("\ud83d\ude00\udbff\udfff")"},
        // Bytes that are not UTF-8 (a stray continuation byte, a truncated sequence, an encoded
        // surrogate, an overlong slash) become U+FFFD rather than broken output.
        {"a\x80z", R"("a\ufffdz")"},
        {"a\xe2\x82", R"("a\ufffd\ufffd")"},
        {"\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},
        {"\xc0\xaf", R"("\ufffd\ufffd")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quote_ascii(c.text), c.quoted) << c.text;
}

TEST(JsonText, NumbersKeepTheirKind)
{
    const char* text =
        R"({"i": 42, "neg": -7, "big": 18446744073709551615, "r": 0.1, "whole": 100.0, "tiny": 1e-07, "huge": 1e+300})";
    EXPECT_EQ(dump_line(parse_object(text)), text);
}

TEST(JsonText, WhatIsNotAnObjectReadsAsEmpty)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"whitespace", " \n"},
        {"not UTF-8 in a string", "{\"name\": \"Zo\xeb\"}"},
        {"not UTF-8 outside", "{\"a\": 1}\xff"},
        {"not JSON", "name = Zoe"},
        {"truncated", R"({"name": "Zo)"},
        {"trailing comma", R"({"a": 1,})"},
        {"comment", "{\"a\": 1 /* x */}"},
        {"array", "[1, 2]"},
        {"number", "3"},
        {"string", R"("name")"},
        {"null", "null"},
        {"two documents", "{} {}"},
        {"too deep", std::string(JSON_MAX_DEPTH + 1, '[') + std::string(JSON_MAX_DEPTH + 1, ']')},
    };
    for (const auto& c : cases) {
        Json doc;
        EXPECT_NO_THROW(doc = parse_object(c.bytes)) << c.what;
        EXPECT_TRUE(doc.is_object() && doc.empty()) << c.what;
    }
}

TEST(JsonText, DeepButAllowedNestingIsKept)
{
    std::string text = "{\"a\": " + std::string(JSON_MAX_DEPTH - 1, '[') + std::string(JSON_MAX_DEPTH - 1, ']') + "}";
    Json doc = parse_object(text);
    ASSERT_TRUE(doc.contains("a"));
    EXPECT_EQ(parse_object(dump_line(doc)), doc);
}

TEST(JsonText, TenMegabytesOfGarbageReadAsEmpty)
{
    const std::size_t size = 10 * 1024 * 1024;
    std::mt19937 gen(7);
    std::string random_bytes(size, '\0');
    for (std::size_t i = 0; i < size; i += 4) {
        auto word = gen();
        std::memcpy(&random_bytes[i], &word, 4);
    }
    // Also garbage that looks like JSON for a long way: open brackets, and one endless string.
    const std::string inputs[] = {random_bytes, std::string(size, '['), "{\"a\": \"" + std::string(size, 'x'),
                                  "{" + std::string(size, ' ')};
    int n = 0;
    for (const auto& bytes : inputs) {
        auto start = std::chrono::steady_clock::now();
        Json doc = parse_object(bytes);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_TRUE(doc.is_object() && doc.empty());
        RecordProperty("seconds" + std::to_string(n++), std::to_string(seconds));
    }
}
