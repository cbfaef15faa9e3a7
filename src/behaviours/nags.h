#pragma once

#include <string>

#include "app/pet.h"

class Brain;

// Every one to two and a half minutes an idle or walking pet reminds the user to drink, stretch
// or sit up; with the AI brain on, half of the reminders are the AI's own.
class Nags {
public:
    Nags(Pet& pet, Brain& brain, std::string user_name);

    void on_tick(double now);

    double next_nag; // when the next reminder is due

private:
    Pet& pet_;
    Brain& brain_;
    std::string user_name_;
};
