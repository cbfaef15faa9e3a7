#pragma once

#include <QPoint>

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "app/pet.h"
#include "motion/physics.h"

// The primary button on the pet: grab and drag it, throw it, or click it to cheer it up.
class Pointer {
public:
    Pointer(Pet& pet, std::string user_name) : pet_(pet), user_name_(std::move(user_name)) { }

    // `local` is where in the window the button went down; `global` the pointer on the screen.
    void on_press(QPoint local);
    void on_drag(QPoint global);
    void on_release(bool control_held = false);
    // The primary button holds the pet: nothing but the drag moves it.
    bool holding() const { return drag_off.has_value(); }
    // The hold ends without a release reaching the pet: a menu opened (its grab takes the
    // release), or the button was found up (a dialog or another program took it). A dragged pet
    // is let go where it is, never thrown; a press that did not move it is no click.
    void end_drag();
    // Ends the hold when the primary button is no longer down.
    void check_button();

    // Whether the primary button is down now, as the toolkit last saw it; unset, it is not asked.
    std::function<bool()> primary_down;

    std::optional<QPoint> drag_off;
    bool dragged = false;
    std::deque<Sample> drag_trail;

private:
    void clicked();
    void let_go();

    Pet& pet_;
    std::string user_name_;
};
