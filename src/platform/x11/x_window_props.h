#pragma once

// Reading window properties on the program's own X connection. Call with x_mutex() held and
// inside x_checked(): a window that has gone just gives nothing.
#include "platform/x11/xlib.h"

#include <optional>
#include <string>
#include <vector>

// The atom of a name, interned once per run.
Atom x_atom(const char* name);

// The 32-bit values of a property of `type` (at most `max_items`); empty when it is missing, of
// another type or the window has gone.
std::vector<unsigned long> x_property_values(Window window, Atom property, Atom type, long max_items);

// A window's title as UTF-8: _NET_WM_NAME, else WM_NAME decoded from its encoding. Ill-formed
// bytes are replaced, and very long titles are cut at 64 KiB. Nothing when it has neither.
std::optional<std::string> x_window_title(Window window);
