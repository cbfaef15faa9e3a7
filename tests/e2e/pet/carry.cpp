#include "carry.h"

#include "core/sprites.h"

using namespace std::chrono_literals;

namespace e2e {

namespace {

// xdotool on the test's own server.
void xdotool(const std::string& display, std::vector<std::string> args)
{
    args.insert(args.begin(), {"env", "DISPLAY=" + display, "xdotool"});
    xdesk::capture(args);
}

void pointer_to(const std::string& display, int x, int y)
{
    xdotool(display, {"mousemove", std::to_string(x), std::to_string(y)});
}

} // namespace

std::optional<std::pair<int, int>> grab(const std::string& display, _XDisplay* d, int ratio)
{
    std::pair<int, int> held;
    const bool taken = eventually(60s, [&] {
        const auto at = main_window(d, ratio);
        if (!at)
            return false;
        const int x = at->rect.x + at->rect.width / 2, y = at->rect.y + at->rect.height / 2;
        pointer_to(display, x, y);
        xdotool(display, {"mousedown", "1"});
        held = {x, y - 40};
        pointer_to(display, held.first, held.second);
        if (eventually(5s, [&] {
                const auto now = main_window(d, ratio);
                return now && now->rect.y <= at->rect.y - 30;
            }))
            return true;
        xdotool(display, {"mouseup", "1"});
        return false;
    });
    return taken ? std::optional(held) : std::nullopt;
}

bool carry(const std::string& display, _XDisplay* d, int to_x, int to_y, int ratio)
{
    if (!grab(display, d, ratio))
        return false;
    pointer_to(display, to_x, to_y);
    bool step = false;
    std::optional<int> followed; // the window's x after the last step it followed
    int steps = 0;
    const bool came = eventually(30s, [&] {
        const auto now = main_window(d, ratio);
        const bool under = now && now->rect.x <= to_x && to_x < now->rect.x + now->rect.width && now->rect.y <= to_y
            && to_y < now->rect.y + now->rect.height;
        if (under && followed && now->rect.x == *followed)
            return false; // the last step not yet taken
        if (under) {
            followed = now->rect.x;
            if (++steps >= 8)
                return true;
        }
        step = !step;
        pointer_to(display, to_x + (step ? ratio : 0), to_y);
        return false;
    });
    xdotool(display, {"mouseup", "1"});
    return came;
}

std::string place(const std::optional<Window>& at)
{
    return "at " + (at ? std::to_string(at->rect.x) + "," + std::to_string(at->rect.y) : "-");
}

} // namespace e2e
