#include "core/config.h"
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

// A name is kept to its first 40 characters, cut between characters, wherever it comes from.
TEST(Lines, BoundedName)
{
    const std::string forty(40, 'a');
    const std::string crab = "\U0001F980";                   // four bytes, one character
    const std::string family = "\U0001F468\u200D\U0001F469"; // man, joiner, woman
    const struct {
        std::string name;
        std::string kept;
    } cases[] = {
        {"Sam", "Sam"},
        {"", ""},
        {forty, forty},
        {forty + "b", forty},
        {std::string(5500, 'x'), std::string(40, 'x')},
        {std::string(39, 'a') + crab + "z", std::string(39, 'a') + crab},
        {std::string(38, 'a') + crab + crab + crab, std::string(38, 'a') + crab + crab},
        {std::string(39, 'a') + family, std::string(39, 'a') + "\U0001F468"},
        {std::string(38, 'a') + family + "!", std::string(38, 'a') + "\U0001F468"},
        {std::string(39, 'a') + "\xff\xfe", std::string(39, 'a') + "\xff"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bounded_name(c.name), c.kept) << c.name.size() << " bytes";
    // As config.json is read.
    EXPECT_EQ(config_from(nlohmann::ordered_json{{"name", std::string(5500, 'n')}}).user_name, std::string(40, 'n'));
}
