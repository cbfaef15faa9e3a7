#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// The exchange of small state files with the companion pet, without files or windows: what this
// pet writes, and what it makes of what the companion wrote.

inline constexpr const char* COUPLE_ME = "couple_pinchlet.json";
inline constexpr const char* COUPLE_HER = "couple_bimsy.json";
// A larger companion file counts as broken; it is never read whole.
inline constexpr std::size_t COUPLE_MAX_BYTES = 64 * 1024;
// Companion lines are shown cut to this many code points.
inline constexpr std::size_t COUPLE_TEXT_MAX = 200;
inline constexpr double COUPLE_STALE_AFTER = 12.0;
inline constexpr double COUPLE_FRESH_FOR = 25.0;
inline constexpr const char* COUPLE_MISSED_LINE = "Bou?? Bou kothay gelo... 🥺";

// Content of the companion's file that a reader of the format must refuse (a top level that is
// not an object, a time that is not a number, a line id beyond 64 bits).
struct CoupleError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A life event of the pet, as the companion sees it.
struct CoupleEvent {
    long long id = 0; // its moment in whole milliseconds
    std::string kind; // "commit", "dazed", "intervene"
    double at = 0.0;  // the same moment in seconds
};

// What one read of the companion's file asks of the pet.
struct Heard {
    enum class What { nothing, missed, line } what = What::nothing;
    std::string text; // the line to show, for What::line
};

class CoupleExchange {
public:
    // Records a new event that replaces the previous one.
    void couple_ev(const std::string& kind, double now);

    // The one-line content of this pet's file.
    std::string written(double now, double x, double y, std::string_view state) const;

    // Takes the companion's file as read (nothing when missing, unreadable or too large).
    // A fresh new line with text comes back as What::line; the companion gone after it had been
    // seen as What::missed. Throws CoupleError on malformed content; a line taken before that
    // stays taken.
    Heard hear(const std::optional<std::string>& bytes, double now);

    long long couple_said = 0;
    bool wife_seen = false;
    std::optional<CoupleEvent> couple_event;
};

// A line id as the companion may write it: an integer, a real truncated toward zero, or a string
// holding an integer. Nothing when it is none of these; CoupleError when it is beyond 64 bits.
std::optional<long long> line_id(const nlohmann::json& id);

// The first `max` code points of well-formed UTF-8 text.
std::string cut_code_points(std::string_view text, std::size_t max);
