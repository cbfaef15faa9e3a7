#pragma once

#include <filesystem>
#include <string>

#include "app/pet.h"
#include "companion/couple_exchange.h"
#include "core/swapped_file.h"

// The companion pet link: every poll this pet publishes its place, state and last life event
// in its own file and repeats the companion's fresh new line, or misses the companion aloud
// when its file has gone.
class Companion {
public:
    Companion(Pet& pet, const std::filesystem::path& dir) : me_(dir / COUPLE_ME), her_(dir / COUPLE_HER), pet_(pet) { }

    void couple_ev(const std::string& kind) { exchange.couple_ev(kind, pet_.wall_time()); }
    // One exchange; throws CoupleError on malformed content of the companion's file.
    void _couple_poll();

    CoupleExchange exchange; // couple_said, wife_seen, couple_event

private:
    SwappedFile me_;
    std::filesystem::path her_;
    Pet& pet_;
};
