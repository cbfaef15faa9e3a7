#pragma once

#include <vector>

#include <QRect>

// The bounding shape of a window as the X server has it, on a connection of the test's own.
std::vector<QRect> bounding_shape(unsigned long window);
