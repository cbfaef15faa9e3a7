#pragma once

// What the X server says about a window, read on a connection of the test's own (kept apart
// from the program's headers, whose names clash with Xlib's).
namespace xinspect {

// The area of the window's bounding shape, or of its input shape.
long shape_area(unsigned long window, bool input);
bool override_redirect(unsigned long window);
bool viewable(unsigned long window);

} // namespace xinspect
