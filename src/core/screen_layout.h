#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

// The ground line is this far above the bottom of each monitor.
inline constexpr int GROUND_ABOVE_BOTTOM = 80;

// The places of a window's top-left corner that keep it on a monitor: from (left, top) to
// (right, bottom), both included.
struct Corners {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// One monitor's rectangle on the desktop, in the pet's (the toolkit's) pixels.
struct Monitor {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int right() const { return left + width; }
    int bottom() const { return top + height; }
    // The line the pet stands on: GROUND_ABOVE_BOTTOM above the monitor's bottom.
    int ground() const { return bottom() - GROUND_ABOVE_BOTTOM; }
    // The middle of the part above the ground line.
    int middle_x() const { return left + width / 2; }
    int middle_y() const { return top + (ground() - top) / 2; }
    bool holds(double x, double y) const { return x >= left && x < right() && y >= top && y < bottom(); }
    // Where a window w x h can be on this monitor without going below its ground line.
    Corners corners_for(int w, int h) const
    {
        return {left, top, std::max(left, right() - w), std::max(top, ground() - h)};
    }
    bool operator==(const Monitor&) const = default;
};

// The monitors the pet lives on, side by side or stacked, and the questions its motion asks of
// them. Each monitor has its own ground line; the outer edges of the whole layout are the walls.
// With one monitor every answer is that monitor's, found without a search.
class ScreenLayout {
public:
    // Monitors of no size, and repeats (mirrored outputs), are left out; no monitor at all is
    // one monitor of no size at the origin. `primary` indexes the given list.
    explicit ScreenLayout(const std::vector<Monitor>& monitors = {}, std::size_t primary = 0);

    const std::vector<Monitor>& monitors() const { return monitors_; }
    const Monitor& primary() const { return monitors_[primary_]; }
    bool single() const { return monitors_.size() == 1; }
    int left_wall() const { return left_; }
    int right_wall() const { return right_; }

    // The monitor that holds the point, else the one nearest to it (the first listed of equals).
    const Monitor& at(double x, double y) const;
    // The ground line met by feet at `bottom` on the centre line cx: among the monitors whose
    // columns hold cx, the highest ground at or below the feet, else the lowest ground there
    // (the feet are below every ground of that column). A cx outside every column is taken into
    // the nearest one.
    int ground_under(double cx, double bottom) const;
    // The top edge above the centre line cx: the highest top among the monitors whose columns
    // hold it.
    int ceiling_over(double cx) const;
    // How far left and right a body spanning [top, bottom] vertically, with its centre line at
    // cx, can walk: across the monitors that meet side by side and each hold that span above
    // their ground lines.
    std::pair<int, int> stretch(double cx, double top, double bottom) const;

    bool operator==(const ScreenLayout&) const = default;

private:
    // The monitors whose columns hold cx (taken into the nearest column when none does).
    template <typename F> void each_in_column(double cx, F&& f) const;

    std::vector<Monitor> monitors_;
    std::size_t primary_ = 0;
    int left_ = 0;
    int right_ = 0;
};

// The monitors to live on: the toolkit's screens, unless the server's heads reach where no
// screen does (one screen over a root window that several heads share); then the heads, with
// the head holding the primary screen's top-left corner as the primary.
ScreenLayout choose_layout(const std::vector<Monitor>& screens, std::size_t primary, const std::vector<Monitor>& heads);
