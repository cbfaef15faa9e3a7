#include "ai/prompts.h"
#include "fake_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

TEST(Prompts, BrainPromptWordForWord)
{
    EXPECT_EQ(brain_prompt("Inbox - Mail", 73, "Be nice.", "Ada", "Tuesday 09:05"),
              "You are Pinchlet, a tiny pixel crab desktop pet living on the Windows screen of your best "
              "friend Ada. You are Ada's loving, slightly annoying work companion and best buddy. It is "
              "Tuesday 09:05. Current window: \"Inbox - Mail\". Your affection meter: 73/100. Be nice. "
              "Reply with exactly ONE short warm, witty line (max 18 words), sometimes calling them Ada. "
              "No quotes, no hashtags, at most one emoji.");
}

TEST(Prompts, EmptyTitleAndExtraLeaveTheirFrames)
{
    std::string p = brain_prompt("", 0, "", "Ada", "Friday 23:59");
    EXPECT_NE(p.find("Current window: \"\". Your affection meter: 0/100.  Reply with"), std::string::npos) << p;
}

TEST(Prompts, TitleAndExtraAreInsertedUnchanged)
{
    std::string title = "say \"{name}\" \\ {time}\n";
    std::string p = brain_prompt(title, 5, "{name}", "Ada", "Monday 00:00");
    EXPECT_NE(p.find("Current window: \"" + title + "\"."), std::string::npos) << p;
    EXPECT_NE(p.find("5/100. {name} Reply"), std::string::npos) << p;
}

TEST(Prompts, HelpPromptWordForWord)
{
    EXPECT_EQ(help_prompt("", "Ada"),
              "You are Pinchlet, a tiny pixel crab desktop pet and the devoted work companion of your "
              "best friend Ada. Attached is a screenshot of Ada's screen right now. Focused window: \"\". "
              "Look at what they are working on and give ONE genuinely useful, specific tip, suggestion, "
              "or next step (max 35 words). If you can see a bug, typo or mistake, point it out kindly. "
              "Address them as Ada. Plain text only, no quotes, at most one emoji.");
}

TEST(Prompts, NameMayContainThePlaceholder)
{
    EXPECT_EQ(with_name("{name} and {name}", "{name}!"), "{name}! and {name}!");
    EXPECT_EQ(with_name(HELP_ANNOUNCEMENT, "Ada"), "Let me look at your screen, Ada... 🔍");
}

TEST(PromptTime, EnglishWeekdayAndTwentyFourHourClock)
{
    FakeClock clock;
    clock.set_local(2024, 1, 2, 9, 5, "UTC");
    const auto tuesday = static_cast<std::time_t>(clock.wall());
    struct Case {
        std::time_t t;
        const char* text;
    } cases[] = {
        {tuesday, "Tuesday 09:05"},
        {tuesday + 4 * 86400 + 14 * 3600 + 54 * 60 + 59, "Saturday 23:59"},
        {tuesday + 5 * 86400 - 9 * 3600 - 5 * 60, "Sunday 00:00"},
        {tuesday - 86400 + 3 * 3600, "Monday 12:05"},
        {tuesday + 86400, "Wednesday 09:05"},
        {tuesday + 2 * 86400, "Thursday 09:05"},
        {tuesday + 3 * 86400, "Friday 09:05"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(prompt_time(c.t), c.text) << c.t;
}

TEST(Prompts, CopiedErrorInstructionKeepsTheFirst120Characters)
{
    std::string short_error = "TypeError: x is undefined";
    EXPECT_EQ(copied_error_instruction(short_error),
              "He just copied an error message: \"TypeError: x is undefined\". React to that.");
    std::string long_error;
    for (int i = 0; i < 130; ++i)
        long_error += "\u00e4"; // two bytes each
    std::string kept = long_error.substr(0, 240);
    EXPECT_EQ(copied_error_instruction(long_error),
              "He just copied an error message: \"" + kept + "\". React to that.");
}

} // namespace
