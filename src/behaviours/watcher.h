#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "app/pet.h"
#include "platform/idle_cache.h"

class Critters;

inline constexpr double LOGOFF_AFTER = 3600;
inline constexpr double LOGOFF_GAP = 120;
inline constexpr int LOGOFF_BURST = 2;
inline constexpr double WATCH_COOLDOWN = 180;

// Every 15 s the watcher looks at the user's idle time and the focused window: the pet falls
// asleep while the user is away and greets them back, steals the pointer once in a while,
// reminds them to log off after an hour, greets a new part of the day, starts and ends the
// YouTube intervention and comments on known applications. It also does the pet's work while
// it sleeps or steals.
class Watcher {
public:
    using PointerPos = std::function<std::pair<int, int>()>; // device pixels

    Watcher(Pet& pet, Critters& critters, IdleCache& idle_cache, PointerPos pointer_pos_at, std::string user_name);

    void _watch();
    void _start_steal();
    // The tick's work in the "sleeping" and "stealing" states.
    void sleeping_tick(double now);
    void stealing_tick(double now);

    bool stole_this_idle = false;
    int logoff_warns = 0;
    double logoff_next;
    std::string bracket;
    std::map<std::size_t, double> watch_last;
    double next_zzz = 0.0;
    PointerPos pointer_pos; // where the pointer is now

private:
    void sleep_or_steal(double now, double idle);
    void logoff_reminder(double now, double idle);
    void greet_new_bracket();
    void count_youtube(const std::string& title);
    void comment_on(double now, const std::string& title);

    Pet& pet_;
    Critters& critters_;
    IdleCache& idle_cache_;
    std::string user_name_;
    std::optional<std::pair<int, int>> carried_to_; // where the theft last put the pointer
    std::pair<int, int> last_seen_;                 // where the pointer was at the last tick
};
