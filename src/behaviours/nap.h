#pragma once

#include <QPointer>

#include <string>

#include "app/pet.h"

class PictureWindow;

// On request the pet walks to the bottom-left corner and sleeps there under a rising cloud of
// Z's until it is woken. The state "napping" is this behaviour's.
class Nap {
public:
    Nap(Pet& pet, std::string user_name);
    ~Nap();
    Nap(const Nap&) = delete;
    Nap& operator=(const Nap&) = delete;

    void go_sleep();
    void _tucked_in();
    void wake_up();
    void _zzz_show();
    void _zzz_hide();
    void _zzz_tick(double now);
    // The Z window goes as soon as the nap has ended, however it ended.
    void hide_if_over();
    // The tick's work in the state "napping".
    void napping_tick(double now);

    QPointer<PictureWindow> zzz;
    int zzz_frame_i = -1;
    double next_zzz = 0.0;

private:
    Pet& pet_;
    std::string user_name_;
};
