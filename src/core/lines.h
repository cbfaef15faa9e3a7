#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The pet's everyday lines. "{name}" stands for the user's name.
extern const std::map<std::string, std::string> GREETINGS; // by part of the day
extern const std::vector<std::string> NAGS;
extern const std::vector<std::string> CLICK_LINES;

// "morning" 05-11, "afternoon" 12-16, "evening" 17-21, "night" 22-04, from the local hour.
std::string hour_bracket(int hour);

// The line with every "{name}" replaced by name.
std::string with_name(std::string line, const std::string& name);
// The line with every `key` ("{provider}") replaced by value.
std::string with_value(std::string line, std::string_view key, const std::string& value);

// The most characters (code points) of the user's name that are kept.
inline constexpr std::size_t NAME_MAX_CHARS = 40;

// The user's name as it is kept, where it is entered and where it is read: its first
// NAME_MAX_CHARS characters, cut between two characters (a joiner left at the end of a cut emoji
// sequence goes too), so that no line that holds it grows without bound.
std::string bounded_name(std::string_view name);

// The user's name as the pet speaks it: on one line, cleaned of control characters, and
// "friend" while none is configured (never "Good evening, .").
std::string spoken_name(const std::string& configured);
