#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "core/sprites.h"

// How big the crab is drawn: its cells at 1, 2 or 3 times their own CELL_PX, in the toolkit's
// pixels (the monitor's own scale comes on top of that, where pixels meet the system). Whatever
// is placed by the crab's window (the ground line it stands on, a window top, its bubble, the
// ball beside it) asks this. Speeds stay in pixels: a bigger crab is not a faster one.
class CrabSize {
public:
    static constexpr int SMALLEST = 1;
    static constexpr int LARGEST = 3;

    constexpr CrabSize() = default;
    // The size `times` its cells' own, or nothing outside SMALLEST..LARGEST.
    static std::optional<CrabSize> times(long long times);

    constexpr int factor() const { return times_; }
    // Pixels per cell, and the crab's window (the crown rows included).
    constexpr int cell() const { return CELL_PX * times_; }
    constexpr int width() const { return GRID_W * cell(); }
    constexpr int height() const { return GRID_H * cell(); }
    // The centre line of a crab whose window's left edge is at x.
    constexpr double centre_x(double x) const { return x + width() / 2.0; }
    // The top of a window whose bottom edge (the crab's feet) is at `bottom`.
    constexpr double top_for(double bottom) const { return bottom - height(); }

    constexpr bool operator==(const CrabSize&) const = default;

private:
    constexpr explicit CrabSize(int times) : times_(times) { }
    int times_ = 1;
};

// The size saved in state.json's "size" (1, 2 or 3): the smallest when it is missing; the
// smallest too when it is anything else, with the reason in `problem`.
struct SavedSize {
    CrabSize size;
    std::string problem;
};
SavedSize saved_size(const nlohmann::ordered_json& st);
