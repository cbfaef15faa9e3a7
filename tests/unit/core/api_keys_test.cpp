#include "core/api_keys.h"

#include <gtest/gtest.h>

namespace {

const std::string M32 = "AbCdEfGhIjKlMnOpQrStUvWxYz012345";

TEST(ApiKeys, PastedKeyIsTrimmedOrRefused)
{
    struct Case {
        std::string pasted;
        std::string key;
    };
    const Case cases[] = {
        {"  sk-or-v1-abc \n", "sk-or-v1-abc"},
        {"\tAIzaSyA_b-c\r\n", "AIzaSyA_b-c"},
        {"", ""},
        {" \n\t ", ""},
        {"sk-or- v1-abc", ""},   // a space inside
        {"AIza\nSyA", ""},       // a line break inside
        {"AIza\tSyA", ""},       // a tab inside
        {"AIza\x01SyA", ""},     // a control character
        {"AIza\xD0\xB0SyA", ""}, // Cyrillic a, which looks like a Latin one
        {"\xEF\xBB\xBF"
         "AIzaSyA",
         ""}, // a byte-order mark in front
        {"my key is AIzaSyA", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clean_key(c.pasted), c.key) << c.pasted;
}

TEST(ApiKeys, KeyIsFiledUnderItsProvider)
{
    struct Case {
        std::string key;
        std::string entry;
    };
    const Case cases[] = {
        {"sk-or-v1-0123", "openrouter_key"},
        {"sk-or-", "openrouter_key"},
        {"sk-or-" + M32, "openrouter_key"},
        {M32, "mistral_key"},
        {std::string(32, '7'), "mistral_key"},
        {M32.substr(1), "gemini_key"},
        {M32 + "x", "gemini_key"},
        {M32.substr(1) + "-", "gemini_key"},
        {"SK-OR-v1-0123", "gemini_key"},
        {"sk-o", "gemini_key"},
        {"AIzaSyD-0123456789abcdefghijklmnopqrstu", "gemini_key"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(classify_key(c.key), c.entry) << c.key;
}

TEST(ApiKeys, LabelNamesTheProviderAskedFirst)
{
    struct Case {
        KeySet keys;
        std::string label;
    };
    const Case cases[] = {
        {{"or", "gem", "mis"}, "OpenRouter"}, {{"or", "", ""}, "OpenRouter"}, {{"", "gem", "mis"}, "Gemini"},
        {{"", "", "mis"}, "Mistral"},         {{"", "", ""}, "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(provider_label(c.keys), c.label);
}

} // namespace
