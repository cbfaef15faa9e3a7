#include "core/lines.h"

#include <gtest/gtest.h>

// The name the pet greets with: never empty, on one line, without controls.
TEST(Lines, SpokenName)
{
    const struct {
        const char* configured;
        const char* spoken;
    } cases[] = {
        {"Sam", "Sam"},         {"", "friend"},   {"   ", "friend"},
        {"\x1b\x07", "friend"}, {" Ada ", "Ada"}, {"Ada\nLovelace", "Ada Lovelace"},
        {"J\u202Eos", "Jos"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spoken_name(c.configured), c.spoken) << c.configured;
    EXPECT_EQ(with_name(GREETINGS.at("evening"), spoken_name("")),
              "Good evening, friend. Cozy building hours, my favourite.");
}
