#include "behaviours/watch_rules.h"

const std::vector<WatchRule> WATCH_RULES = {
    {{"zindle"},
     {"Zindle City!! Put me in the game as an NPC, please 🥺", "Ooo the city's coming along. Need a crab district?"}},
    {{"olvenmar"}, {"Olvenmar time! Quennick should be nervous.", "The portfolio grind!! Make them hire you."}},
    {{"youtube"},
     {"YouTube?? The code misses you 👀", "One more video, THEN we build. Deal?", "I'm not judging. (I am judging.)"}},
    {{"visual studio code", "vs code", "- code", "code -"},
     {"Ooh, what are we building? Tell me tell me!", "I love watching you code. Not creepy at all.",
      "Ship it ship it ship it"}},
    {{"blender"}, {"3D stuff!! Sculpt me a friend.", "Don't forget to save. Blender remembers nothing."}},
    {{"claude"}, {"Talking to my big sibling, I see 🤖", "Tell Claude I said hi. We're basically related."}},
    {{"instagram", "reddit", "twitter", "x.com", "tiktok"},
     {"Caught you scrolling!!", "The feed is infinite. Your deadline is not."}},
    {{"figma", "canva"}, {"Design mode! Make it pretty. Make ME pretty."}},
    {{"steam", "epic games"}, {"Gaming?? ...okay one round. I'm watching the minimap."}},
};

const std::vector<std::string> LOGOFF_LINES = {
    "{name}, an hour straight?? Save your work and LOG OFF. Touch grass. 🌿",
    "Marathon detected. Stand up, log off, hydrate — that's a crab order. 🦀",
    "Your back called, {name}. It's begging you to log off for a bit.",
    "Still here?? Log off and rest, {name}. The code waits. Even I nap. 💤",
    "One hour nonstop is plenty. Log off, partner. I'll guard the pixels.",
};

std::optional<std::size_t> matching_rule(std::string_view title)
{
    for (std::size_t i = 0; i < WATCH_RULES.size(); ++i)
        for (const std::string& keyword : WATCH_RULES[i].keywords)
            if (title.find(keyword) != std::string_view::npos)
                return i;
    return std::nullopt;
}

std::string lower_ascii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}
