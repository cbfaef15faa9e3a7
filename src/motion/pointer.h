#pragma once

#include <QPoint>

#include <deque>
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

    std::optional<QPoint> drag_off;
    bool dragged = false;
    std::deque<Sample> drag_trail;

private:
    void clicked();
    void let_go();

    Pet& pet_;
    std::string user_name_;
};
