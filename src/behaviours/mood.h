#pragma once

#include "app/pet.h"

// Happiness drops by one a minute; below 30 an idle or walking pet sulks in the bottom-left
// corner until clicks cheer it up again.
class Mood {
public:
    explicit Mood(Pet& pet) : last_decay(pet.now()), pet_(pet) { }

    void on_tick(double now);

    double last_decay; // when happiness last dropped

private:
    void start_sulking();

    Pet& pet_;
};
