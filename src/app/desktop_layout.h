#pragma once

#include "core/screen_layout.h"
#include "platform/desktop.h"

// The monitors as the windowing toolkit and the desktop know them now: the toolkit's screens, or
// the desktop's heads where those reach further (see choose_layout).
ScreenLayout desktop_layout(Desktop& desktop);
