#pragma once

// Taking the pet by hand with xdotool on an X server of the test's own, on a screen of `ratio`
// device pixels to one of the toolkit's (the pet's window is 72 x 56 times that).
#include <optional>
#include <string>
#include <utility>

#include "pet_process.h"

namespace e2e {

// Takes the pet by its middle: pressed, it follows the pointer lifted 40 px. A pet that hopped or
// walked away under the press is taken again. The pointer's place then, if it was taken.
std::optional<std::pair<int, int>> grab(const std::string& display, _XDisplay* d, int ratio = 1);

// Carries the pet to (to_x, to_y) and lets it go there: held still, a drop, not a throw. A throw
// is judged from the pet's last six samples of the drag, so the pointer then moves on between
// to_x and to_x + ratio (one of the toolkit's pixels) until the pet's window has followed eight such steps, each taken
// before the next (a monitor that has just come is taken in a moment after xrandr returns: until then the window stays
// on the old monitors). False when it was not taken or never came.
bool carry(const std::string& display, _XDisplay* d, int to_x, int to_y, int ratio = 1);

// "at x,y", or "at -" when there is no window.
std::string place(const std::optional<Window>& at);

} // namespace e2e
