#pragma once

#include "app/pet.h"
#include "motion/physics.h"

// The pet's own motion: setting off when idle, walking, flying and falling, gliding, and noticing
// that the window top under it has gone. The arithmetic is in physics.h; this applies it to the pet.
class Motion {
public:
    explicit Motion(Pet& pet) : pet_(pet) { }

    void start_wander();
    void air_tick();
    void walk_tick();
    void glide_tick();
    void check_support();
    // A pet that waves or is dazed with nothing under it goes on falling meanwhile, and lands
    // softly: the wave is not cut short.
    void fall_while_waving();

private:
    void land(const Hit& hit);
    Screen screen() const { return {pet_.sw, pet_.sh}; }
    Body body() const { return {pet_.x, pet_.y, pet_.vx, pet_.vy}; }
    void set_body(const Body& b);

    Pet& pet_;
};
