#pragma once

// What the program keeps about each of its windows on the X server, for as long as the window
// exists: kept beside the window instead of asked of the server or of the toolkit again. GUI
// thread only. Include only from .cpp files of this folder, after Qt.
#include "platform/x11/xcb_lib.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

struct XWindowRecord {
    Window id = 0;            // the X window these facts are of
    bool moved_by_us = false; // Qt's connection no longer follows its moves
    bool shaped = false;      // its first shape has gone through
    bool pictured = false;    // Qt's connection no longer listens to its exposures
    std::uint8_t depth = 0;   // its depth, 0 until asked
    // Where the server has it, as the program last moved it.
    std::optional<std::pair<int, int>> at;
    // Pictures already on the server as pixmaps of the window's depth, by the key of the image
    // they were made from, the most recent last: showing one again sends no pixels.
    std::vector<std::pair<std::int64_t, xcb_pixmap_t>> pictures;
};

// The connection a window's pictures are made and shown on: the program's own (hold x_mutex()
// while using it), where its moves and shapes go too, so that a tick's requests go out in one
// write; Qt's where the program has no xcb connection of its own. nullptr without either.
xcb_connection_t* picture_connection();

// The record of a window whose X window is `id`; a new one for a window not seen before, or
// whose X window has been made anew. It goes with the window, and its pixmaps are freed then.
XWindowRecord& x_window_record(QWidget* win, Window id);
