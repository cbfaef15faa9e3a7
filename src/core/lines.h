#pragma once

#include <map>
#include <string>
#include <vector>

// The pet's everyday lines. "{name}" stands for the user's name.
extern const std::map<std::string, std::string> GREETINGS; // by part of the day
extern const std::vector<std::string> NAGS;
extern const std::vector<std::string> CLICK_LINES;

// "morning" 05-11, "afternoon" 12-16, "evening" 17-21, "night" 22-04, from the local hour.
std::string hour_bracket(int hour);

// The line with every "{name}" replaced by name.
std::string with_name(std::string line, const std::string& name);

// The user's name as the pet speaks it: on one line, cleaned of control characters, and
// "friend" while none is configured (never "Good evening, .").
std::string spoken_name(const std::string& configured);
