#pragma once

// Whether a compositing manager runs on the program's X screen: the owner of the selection
// _NET_WM_CM_S<screen> (a Wayland compositor's X window manager, mutter, KWin, picom). Under one,
// a window's alpha channel shows what lies beneath it, and some (wlroots) draw a window's
// whole rectangle whatever its shape. Asked anew at each call (one round trip on the program's own
// connection); false without a display or when the server does not answer. GUI thread only.
bool compositing_manager_runs();
