#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the pet says about the focused window, and its log-off reminders. "{name}" stands for
// the user's name.

struct WatchRule {
    std::vector<std::string> keywords; // any of them in the lower-cased title
    std::vector<std::string> lines;
};

extern const std::vector<WatchRule> WATCH_RULES;
extern const std::vector<std::string> LOGOFF_LINES;

// The position of the first rule, in table order, with a keyword in the lower-cased title.
std::optional<std::size_t> matching_rule(std::string_view title);

// ASCII letters in lower case; other bytes as they are.
std::string lower_ascii(std::string_view text);
