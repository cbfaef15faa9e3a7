#include "core/lines.h"

#include "core/utf8_text.h"

const std::map<std::string, std::string> GREETINGS = {
    {"morning", "Good morning, {name}!! *shakes tentacles* What are we building today?"},
    {"afternoon", "Good afternoon, {name}! Have you eaten? I survive on RAM, you don't."},
    {"evening", "Good evening, {name}. Cozy building hours, my favourite."},
    {"night", "{name}. It's LATE and we're still at it?? ...I respect it. Carry on."},
};

const std::vector<std::string> NAGS = {
    "Drink water. Right now. I'm watching 💧",
    "Posture check!! Sit up!",
    "Blink. You haven't blinked in a while.",
    "So... what are we building today, boss?",
    "I walked 500 pixels just to say hi.",
    "Psst. You're doing great, actually.",
    "Stretch break? My legs are tiny but yours still work.",
    "I saw that alt-tab. I see everything.",
    "Is it shipped yet? No? *taps tiny leg*",
    "Partner check-in: still partners? Good.",
    "{name}. {name}. {name}. ...hi. That's it. Hi.",
    "Best buddy report: you're my best buddy. Carry on, {name}.",
};

const std::vector<std::string> CLICK_LINES = {
    "Hehe, that tickles!",
    "Tentacle high-five! 🤝",
    "Yes? I'm listening. I'm always listening.",
    "Pet detected. Happiness +10.",
    "Careful, I pinch. (I don't. Do it again.)",
};

std::string hour_bracket(int hour)
{
    if (hour >= 5 && hour < 12)
        return "morning";
    if (hour >= 12 && hour < 17)
        return "afternoon";
    if (hour >= 17 && hour < 22)
        return "evening";
    return "night";
}

std::string with_name(std::string line, const std::string& name)
{
    return with_value(std::move(line), "{name}", name);
}

std::string with_value(std::string line, std::string_view key, const std::string& value)
{
    for (std::size_t at = line.find(key); at != std::string::npos; at = line.find(key, at + value.size()))
        line.replace(at, key.size(), value);
    return line;
}

std::string bounded_name(std::string_view name)
{
    constexpr std::string_view JOINER = "\u200D";
    std::size_t end = 0;
    for (std::size_t chars = 0; end < name.size() && chars < NAME_MAX_CHARS; ++chars) {
        const std::size_t len = decode_utf8(name, end).len;
        end += len ? len : 1; // an ill-formed byte counts as one character
    }
    std::string_view kept = name.substr(0, end);
    if (end < name.size())
        while (kept.ends_with(JOINER))
            kept.remove_suffix(JOINER.size());
    return std::string(kept);
}

std::string spoken_name(const std::string& configured)
{
    std::string name = clean_shown_text(configured, false);
    const auto first = name.find_first_not_of(' ');
    if (first == std::string::npos)
        return "friend";
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}
