#include "ai/reply_text.h"

#include <gtest/gtest.h>

TEST(ReplyText, ControlsAndBidiOverridesInARepliedTextAreRemoved)
{
    EXPECT_EQ(clean_reply("Nice\x1b[8m work\u202e!\u202c \u2066ok\u2069\a"), "Nice[8m work! ok");
}
