#pragma once

#include <memory>

// Short beeps that never hold up the caller.
class Beeper {
public:
    virtual ~Beeper() = default;
    // freq in Hz, dur in ms. Returns at once; never waits, never fails.
    virtual void beep(int freq, int dur) = 0;
};

// This system's beeper (silent on X11).
std::unique_ptr<Beeper> make_beeper();
