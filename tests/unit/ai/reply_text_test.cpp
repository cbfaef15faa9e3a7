#include "ai/providers.h"
#include "ai/reply_text.h"
#include "core/json_text.h"

#include <gtest/gtest.h>

TEST(ReplyText, ControlsAndBidiOverridesInARepliedTextAreRemoved)
{
    EXPECT_EQ(clean_reply("Nice\x1b[8m work\u202e!\u202c \u2066ok\u2069\a"), "Nice[8m work! ok");
}

TEST(ProviderReply, ADeeplyNestedReplyIsRefusedBeforeItIsParsed)
{
    const std::string deep = R"({"choices": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    try {
        provider_reply_text(Provider::mistral, deep);
        FAIL() << "a reply nested 100000 deep was read";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("nested deeper than"), std::string::npos) << e.what();
    }
    const std::string fine = R"({"choices": [{"message": {"content": "hi"}}], "x": )"
        + std::string(JSON_MAX_DEPTH - 1, '[') + std::string(JSON_MAX_DEPTH - 1, ']') + "}";
    EXPECT_EQ(provider_reply_text(Provider::mistral, fine), "hi");
}
