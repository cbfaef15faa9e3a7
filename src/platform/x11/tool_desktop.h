#pragma once

#include "platform/desktop.h"

// The desktop queries through the command-line tools xprintidle, xdotool and wmctrl: what the pet
// uses when it cannot talk to the X server itself. Every tool run is bounded by 3 s.
class ToolDesktop : public Desktop {
public:
    double idle_seconds() override;
    std::string foreground_title() override;
    // Note: wmctrl lists minimised windows and windows on every desktop too.
    std::vector<Platform> window_platforms() override;
    void set_cursor_pos(double x, double y) override;
};
