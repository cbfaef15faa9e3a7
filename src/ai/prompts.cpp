#include "ai/prompts.h"

#include "ai/reply_text.h"
#include "core/local_time.h"

#include <cstdio>

namespace {
constexpr std::size_t COPIED_ERROR_CHARS = 120;
}

std::string prompt_time(std::time_t t)
{
    static constexpr const char* weekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                               "Thursday", "Friday", "Saturday"};
    std::tm tm = local_tm(t);
    char clock[8];
    std::snprintf(clock, sizeof clock, "%02d:%02d", tm.tm_hour % 24, tm.tm_min % 60);
    return std::string(weekdays[(tm.tm_wday % 7 + 7) % 7]) + " " + clock;
}

std::string brain_prompt(const std::string& title, int happiness, const std::string& extra, const std::string& name,
                         const std::string& time_text)
{
    std::string intro =
        with_name("You are Pinchlet, a tiny pixel crab desktop pet living on the Windows screen of your best "
                  "friend {name}. You are {name}'s loving, slightly annoying work companion and best buddy. "
                  "It is ",
                  name);
    std::string outro =
        with_name(" Reply with exactly ONE short warm, witty line (max 18 words), sometimes calling them "
                  "{name}. No quotes, no hashtags, at most one emoji.",
                  name);
    return intro + time_text + ". Current window: \"" + title + "\". Your affection meter: " + std::to_string(happiness)
        + "/100. " + extra + outro;
}

std::string help_prompt(const std::string& title, const std::string& name)
{
    std::string intro =
        with_name("You are Pinchlet, a tiny pixel crab desktop pet and the devoted work companion of your "
                  "best friend {name}. Attached is a screenshot of {name}'s screen right now. Focused "
                  "window: \"",
                  name);
    std::string outro =
        with_name("\". Look at what they are working on and give ONE genuinely useful, specific tip, "
                  "suggestion, or next step (max 35 words). If you can see a bug, typo or mistake, point it "
                  "out kindly. Address them as {name}. Plain text only, no quotes, at most one emoji.",
                  name);
    return intro + title + outro;
}

std::string copied_error_instruction(const std::string& copied)
{
    return "He just copied an error message: \"" + first_code_points(copied, COPIED_ERROR_CHARS) + "\". React to that.";
}
