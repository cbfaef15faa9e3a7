#pragma once

#include <memory>

#include "platform/desktop.h"

// The system's desktop as the pet sees it: window tops, the fullscreen window, the monitors' heads
// and the pointer's place in the toolkit's pixels, where the system counts device pixels (a
// scaled screen has more of them). Every desktop but the one whose system already counts in the
// toolkit's pixels (macOS's points) is seen through this.
std::unique_ptr<Desktop> in_toolkit_pixels(std::unique_ptr<Desktop> system);
