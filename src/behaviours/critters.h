#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/pet.h"
#include "behaviours/critter.h"

inline constexpr int MAX_BABIES = 4;
inline constexpr int YOUTUBE_LIMIT = 1200;

// Shelly's lines and the pet's answers.
extern const std::vector<std::pair<std::string, std::string>> ARGUMENTS;

// The secondary crabs: the four babies of the YouTube intervention, and the friend Shelly who
// argues with the pet every two to four minutes.
class Critters {
public:
    explicit Critters(Pet& pet) : pet_(pet) { }

    void summon_friend();
    void dismiss_friend();
    void _start_intervention();
    void _end_intervention();
    // Steps every critter and lets Shelly start an argument when it is time.
    void on_tick(double now);
    // Shelly and every baby go, as the program ends.
    void dismiss_all();

    std::vector<std::unique_ptr<Critter>> babies;
    bool intervening = false;
    std::unique_ptr<Critter> friend_; // Shelly, while she is on the screen
    double next_argument = 0.0;
    int youtube_secs = 0; // counted by the watcher, set back when an intervention ends

private:
    Pet& pet_;
};
