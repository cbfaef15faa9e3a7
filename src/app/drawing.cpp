#include "app/pinchlet.h"

#include "app/picture_window.h"
#include "core/saved_state.h"
#include "platform/window_look.h"

long long Pinchlet::commits() const
{
    return state_int(st, "commits", 0);
}

const Palette& Pinchlet::palette() const
{
    return sulking ? SULK_COLORS : COLORS;
}

void Pinchlet::draw(const SpriteGrid& grid)
{
    const bool crowned = commits() >= CROWN_AT;
    const DrawKey key{&grid, sulking, crowned};
    if (last_drawn == key)
        return;
    last_drawn = key;
    SpriteGrid rows = crowned ? CROWN : SpriteGrid(CROWN_ROWS, std::string(GRID_W, '.'));
    rows.insert(rows.end(), grid.begin(), grid.end());
    root->show_cells(rows, palette(), SCALE);
}

void Pinchlet::place()
{
    move_window(root, static_cast<int>(x), static_cast<int>(y));
}
