#pragma once

#include <QPointer>

#include <string>

#include "app/pet.h"
#include "behaviours/critter_walk.h"

class Bubble;

// A secondary crab (a baby of the intervention, or Shelly): its own small click-through window
// roaming the screen in straight lines, and a small bubble of its own that stays where it opened.
class Critter {
public:
    Critter(Pet& pet, int scale, const Palette& palette, int speed);
    ~Critter();
    Critter(const Critter&) = delete;
    Critter& operator=(const Critter&) = delete;

    void draw(const SpriteGrid& grid);
    void place();
    void say(const std::string& text, double secs = 4.0);
    void close_bubble();
    void step();
    // Removes the window and the bubble for good; a second call does nothing.
    void destroy();

    int scale;
    const Palette& palette;
    CritterWalk walk; // w, h, speed, x, y, target, flip, count
    QPointer<PictureWindow> top;
    QPointer<Bubble> bubble;
    double bubble_until = 0.0;
    bool alive = true;

private:
    // The monitor the critter is on (the nearest one once its own has gone).
    const Monitor& monitor() const;

    Pet& pet_;
};
