#pragma once

#include "app/pet.h"

// Happiness drops by one a minute; below 30 an idle or walking pet sulks in the bottom-left
// corner until clicks cheer it up again.
inline constexpr double MOOD_DROP_EVERY_S = 60;

class Mood {
public:
    explicit Mood(Pet& pet) : last_decay(pet.now()), pet_(pet) { }

    void on_tick(double now);

    double last_decay;                                                  // when happiness last dropped
    double next_drop() const { return last_decay + MOOD_DROP_EVERY_S; } // the tick after it drops

private:
    void start_sulking();

    Pet& pet_;
};
