#pragma once

// A wait in seconds as a timer's milliseconds. A toolkit timer refuses a negative interval (and
// then never fires) and cannot hold one beyond an int: a wait already over is 0, one beyond the
// range is the longest a timer can wait, and one that is no number at all is 0. Rounded up, so
// that a timer never fires before what it waits for is due.
int timer_ms(double seconds);
