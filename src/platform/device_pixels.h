#pragma once

#include <QPoint>
#include <QRect>

// The pet counts in the toolkit's pixels, in which one of its cells is 4 pixels at every scale;
// the system places windows, lists windows and monitors and moves the pointer in its own device
// pixels, of which a scaled screen (twice as dense, say) has more. These are the one place where
// one becomes the other, by the scale and origin of the screen a point is on (or the nearest one),
// as the toolkit itself converts: a screen's top-left corner is the same in both.

QPoint to_device(QPoint toolkit);
QPoint from_device(QPoint device);
QRect from_device(const QRect& device);
// A length in a window's own pixels, for a window whose device pixels are `ratio` of its own.
int to_device(int length, double ratio);
