#pragma once

#include <vector>

#include "core/screen_layout.h"

// The Xinerama heads of the program's own X display: how the server divides its root window
// among screens. Empty without libXinerama, without the extension, or when it is not active.
std::vector<Monitor> x_heads();
