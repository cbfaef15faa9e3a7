#include "core/screen_layout.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

double distance_sq(const Monitor& m, double x, double y)
{
    const double dx = x < m.left ? m.left - x : (x >= m.right() ? x - m.right() + 1 : 0.0);
    const double dy = y < m.top ? m.top - y : (y >= m.bottom() ? y - m.bottom() + 1 : 0.0);
    return dx * dx + dy * dy;
}

bool in_column(const Monitor& m, double cx)
{
    return cx >= m.left && cx < m.right();
}

} // namespace

ScreenLayout::ScreenLayout(const std::vector<Monitor>& monitors, std::size_t primary)
{
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const Monitor& m = monitors[i];
        if (m.width <= 0 || m.height <= 0)
            continue;
        const auto same = std::find(monitors_.begin(), monitors_.end(), m);
        if (i == primary)
            primary_ = static_cast<std::size_t>(same - monitors_.begin());
        if (same == monitors_.end())
            monitors_.push_back(m);
    }
    if (monitors_.empty())
        monitors_.push_back(Monitor{});
    if (primary_ >= monitors_.size())
        primary_ = 0;
    left_ = monitors_.front().left;
    right_ = monitors_.front().right();
    for (const Monitor& m : monitors_) {
        left_ = std::min(left_, m.left);
        right_ = std::max(right_, m.right());
    }
}

const Monitor& ScreenLayout::at(double x, double y) const
{
    if (single())
        return monitors_.front();
    const Monitor* nearest = &monitors_.front();
    double best = distance_sq(*nearest, x, y);
    for (const Monitor& m : monitors_) {
        const double d = distance_sq(m, x, y);
        if (d < best) {
            best = d;
            nearest = &m;
        }
    }
    return *nearest;
}

template <typename F> void ScreenLayout::each_in_column(double cx, F&& f) const
{
    bool any = false;
    for (const Monitor& m : monitors_)
        if (in_column(m, cx)) {
            f(m);
            any = true;
        }
    if (any)
        return;
    const Monitor* nearest = &monitors_.front();
    for (const Monitor& m : monitors_)
        if (distance_sq(m, cx, m.top) < distance_sq(*nearest, cx, nearest->top))
            nearest = &m;
    const double inside = std::clamp(cx, static_cast<double>(nearest->left), nearest->right() - 1.0);
    for (const Monitor& m : monitors_)
        if (in_column(m, inside))
            f(m);
}

int ScreenLayout::ground_under(double cx, double bottom) const
{
    if (single())
        return monitors_.front().ground();
    int below = INT_MAX;
    int lowest = INT_MIN;
    each_in_column(cx, [&](const Monitor& m) {
        if (m.ground() >= bottom)
            below = std::min(below, m.ground());
        lowest = std::max(lowest, m.ground());
    });
    return below != INT_MAX ? below : lowest;
}

int ScreenLayout::ceiling_over(double cx) const
{
    if (single())
        return monitors_.front().top;
    int top = INT_MAX;
    each_in_column(cx, [&](const Monitor& m) { top = std::min(top, m.top); });
    return top;
}

std::pair<int, int> ScreenLayout::stretch(double cx, double top, double bottom) const
{
    if (single())
        return {monitors_.front().left, monitors_.front().right()};
    // Feet below a monitor's ground line would stand in its bottom strip: its ground is a step up
    // that a walk does not take.
    const auto holds_span = [&](const Monitor& m) { return m.top <= top && bottom <= m.ground(); };
    const Monitor* start = nullptr;
    each_in_column(cx, [&](const Monitor& m) {
        if (!start && holds_span(m))
            start = &m;
    });
    if (!start)
        start = &at(cx, (top + bottom) / 2);
    int left = start->left;
    int right = start->right();
    for (bool grew = true; grew;) {
        grew = false;
        for (const Monitor& m : monitors_) {
            if (!holds_span(m))
                continue;
            if (m.left <= right && m.right() > right) {
                right = m.right();
                grew = true;
            }
            if (m.right() >= left && m.left < left) {
                left = m.left;
                grew = true;
            }
        }
    }
    return {left, right};
}

ScreenLayout choose_layout(const std::vector<Monitor>& screens, std::size_t primary, const std::vector<Monitor>& heads)
{
    const auto on_a_screen = [&](const Monitor& head) {
        const double x = head.left + head.width / 2.0;
        const double y = head.top + head.height / 2.0;
        return std::any_of(screens.begin(), screens.end(), [&](const Monitor& s) { return s.holds(x, y); });
    };
    if (std::all_of(heads.begin(), heads.end(), on_a_screen))
        return ScreenLayout(screens, primary);
    std::size_t head_primary = 0;
    if (primary < screens.size())
        for (std::size_t i = 0; i < heads.size(); ++i)
            if (heads[i].holds(screens[primary].left, screens[primary].top)) {
                head_primary = i;
                break;
            }
    return ScreenLayout(heads, head_primary);
}
