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

// Titles are read up to 64 KiB.
inline constexpr long X_MAX_TITLE_LONGS = 16384;

// A text property as the server gave it; type 0 (None) when the window has no such property.
struct XTextBytes {
    Atom type = 0;
    int format = 0;
    std::string bytes;
};

// The title in a window's _NET_WM_NAME, when that holds UTF8_STRING text; ill-formed bytes are
// replaced.
std::optional<std::string> x_net_wm_name_title(const XTextBytes& net_wm_name);
// The title in a window's WM_NAME, decoded from the encoding the client chose (STRING,
// COMPOUND_TEXT, UTF8_STRING, ...) into UTF-8.
std::optional<std::string> x_wm_name_title(const XTextBytes& wm_name);

// A window's title as UTF-8: _NET_WM_NAME, else WM_NAME. Nothing when it has neither.
std::optional<std::string> x_window_title(Window window);
