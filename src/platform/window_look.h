#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/sprites.h"

class QImage;
class QWidget;

// How a picture window shows only its coloured cells on this system: a colour key on Windows,
// a transparent background on macOS, the X Shape extension on X11.

// Opens what shaping needs (on X11 the program's own display connection). Call once at start.
void init_window_shaping();
bool shaping_on();

// Gives a new window a transparent background; returns the colour its drawing must use as
// background ("#ff00ff", a fully transparent colour, or a dark one where neither exists).
std::string make_transparent(QWidget* win);

// Keeps one of the pet's windows from ever becoming the active window, once its look is set:
// a click on it, or a menu or dialog of the pet's closing, leaves the keyboard with the window the
// user was working in.
void keep_inactive(QWidget* win);

// The window that has the keyboard now, as the system names it (0 where it does not say), and a
// hand-back to it: when one of the pet's windows has taken the keyboard after all (wine passes
// it on to one when a menu of the pet's closes), it goes back to that window.
std::uintptr_t keyboard_window();
void give_back_keyboard(std::uintptr_t window);

// Clips the window to exactly the union of rects (its own pixel coordinates); does nothing
// when shaping is off. The first failure switches shaping off for the rest of the run.
void shape_window(QWidget* win, const std::vector<ShapeRect>& rects);

// Hands the window's whole picture (its own size, one device pixel per pixel) to the system, which
// then shows it by itself: on X11 it becomes the window's background, so the server paints the
// parts that a new shape or a window moving away uncovers without asking the program. Returns
// false where the system has no such way, or the window is not on screen yet: the window then
// paints the picture itself.
bool hand_picture_to_system(QWidget* win, const QImage& picture);

// Moves one of the pet's borderless windows; called on every tick while the pet moves, so it is
// kept as cheap for the system as the system allows.
void move_window(QWidget* win, int x, int y);

// Puts one of the pet's windows behind a dialog of the pet's own that is on screen, so that the
// dialog stays in front of the pet (which stays on top of everything else) while it is open.
void keep_behind(QWidget* win, QWidget* dialog);

// Settings the windowing toolkit needs before it starts (platform plugin, scaling).
void prepare_toolkit();
