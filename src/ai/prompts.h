#pragma once

#include "core/lines.h" // with_name

#include <ctime>
#include <string>

// Extra instructions and lines of the AI requests; "{name}" stands for the user's name.
inline constexpr const char* ROAST_INSTRUCTION =
    "{name} just clicked 'Roast me' and is ASKING for it. Deliver an actual playful ROAST about "
    "their current activity or habits — savage but loving, like a best friend would.";
// The fallbacks name the providers that were asked ({provider}, filled in by the AI client).
inline constexpr const char* ROAST_FALLBACK =
    "I tried to roast you but my brain couldn't reach {provider}. Check your internet... and consider "
    "yourself lucky. 🔥";
inline constexpr const char* HELP_ANNOUNCEMENT = "Let me look at your screen, {name}... 🔍";
inline constexpr const char* HELP_FALLBACK =
    "Hmm, I looked but my brain didn't answer. Check internet / {provider} key, then ask me again?";
inline constexpr const char* WORK_TIP_INSTRUCTION = "Offer one helpful work tip.";
inline constexpr const char* NAG_INSTRUCTION = "Give him a random short pestering check-in.";

// "Tuesday 09:05": the English weekday and the 24-hour local time of t.
std::string prompt_time(std::time_t t);

// The prompt asking for one witty line about what the user is doing.
std::string brain_prompt(const std::string& title, int happiness, const std::string& extra, const std::string& name,
                         const std::string& time_text);

// The prompt asking for one useful tip drawn from the attached screenshot.
std::string help_prompt(const std::string& title, const std::string& name);

// The extra instruction for a copied error message (its first 120 characters).
std::string copied_error_instruction(const std::string& copied);
