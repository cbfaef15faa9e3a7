#include "ai/base64.h"

#include <gtest/gtest.h>

TEST(Base64, Rfc4648Vectors)
{
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xfb\xff\xbf\x00", 4), "+/+/AA=="},
    };
    for (const auto& c : cases)
        EXPECT_EQ(base64_encode(c.in), c.out) << c.in;
}

TEST(Base64, LongInputHasNoLineBreaks)
{
    std::string bytes(3000, '\x7f');
    std::string text = base64_encode(bytes);
    EXPECT_EQ(text.size(), 4000u);
    EXPECT_EQ(text.find('\n'), std::string::npos);
}
