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
    // With gravity on, an idle or walking pet that nothing carries falls from rest.
    void check_support();
    // A waving or sleeping pet that nothing carries goes on falling meanwhile, and lands softly:
    // the wave or the sleep is not cut short.
    void fall_meanwhile();

private:
    // Whether what the pet stands on is under its feet and, for a window top, the window is still
    // there. A state that carried the pet away (a glide, a theft of the pointer, a break in the
    // middle of the screen) leaves its support behind: it is not carried then.
    bool carried();
    void land(const Hit& hit);
    Body body() const { return {pet_.x, pet_.y, pet_.vx, pet_.vy}; }
    void set_body(const Body& b);

    Pet& pet_;
};
