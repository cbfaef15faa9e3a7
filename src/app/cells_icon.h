#pragma once

#include <QIcon>

#include "core/sprites.h"

// An icon drawn from pixel-art rows at whatever size and scale it is asked for: the cells are
// square, of a whole number of device pixels where one fits, and the picture is centred. Where a
// cell would be smaller than a device pixel the picture is drawn at one pixel per cell and
// scaled down smoothly.
QIcon cells_icon(const SpriteGrid& rows, const Palette& palette);
