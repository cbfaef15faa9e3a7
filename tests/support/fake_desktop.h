#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/beeper.h"
#include "platform/desktop.h"

// A desktop whose answers a test sets, counting how often it is asked.
class FakeDesktop : public Desktop {
public:
    double idle = 0.0;
    std::string title;
    std::vector<Platform> tops;
    int idle_reads = 0;
    int platform_reads = 0;
    std::vector<std::pair<double, double>> cursor_moves;

    double idle_seconds() override
    {
        ++idle_reads;
        return idle;
    }
    std::string foreground_title() override { return title; }
    std::vector<Platform> window_platforms() override
    {
        ++platform_reads;
        return tops;
    }
    void set_cursor_pos(double x, double y) override { cursor_moves.emplace_back(x, y); }
    std::optional<ScreenRect> fullscreen_front() override { return front; }
    bool moves_pointer() override { return pointer_moves; }
    std::optional<ScreenRect> front; // the fullscreen window in front
    bool pointer_moves = true;
    std::vector<Monitor> heads;
    std::vector<Monitor> monitor_heads() override { return heads; }
    // Tells of changes when `tells_changes` is set before the pet is made: a test calls
    // `changed` as the system would.
    bool watch_changes(std::function<void()> on_change) override
    {
        changed = std::move(on_change);
        return tells_changes;
    }
    bool tells_changes = false;
    bool tells_moves() override { return moves_told; }
    bool moves_told = true;
    std::function<void()> changed;
};

// Records every beep.
class RecordingBeeper : public Beeper {
public:
    std::vector<std::pair<int, int>> beeps;
    void beep(int freq, int dur) override { beeps.emplace_back(freq, dur); }
};

// A shared_ptr that does not own: for handing a test's own object to code that shares ownership,
// when the test outlives every user of it.
template <typename T> std::shared_ptr<T> borrowed(T& object)
{
    return std::shared_ptr<T>(std::shared_ptr<T>(), &object);
}
