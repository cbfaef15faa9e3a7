#include "core/sprites.h"

namespace {

// The legs of the standing crab; WALK2 and IDLE share rows 0 to 8 with WALK1.
const SpriteGrid BODY_ROWS = {
    "....o........o....", "....o........o....", "..oooooooooooooo..", "..oloooooooooolo..", "..oooddooooddooo..",
    "..oooddooooddooo..", "oooooooooooooooooo", "..oooooooooooooo..", "..oooooooooooooo..",
};

SpriteGrid with_legs(const SpriteGrid& top, std::initializer_list<std::string> legs)
{
    SpriteGrid grid = top;
    grid.insert(grid.end(), legs);
    return grid;
}

SpriteGrid replaced(SpriteGrid grid, char from, char to, int only_row = -1)
{
    for (int r = 0; r < static_cast<int>(grid.size()); ++r)
        if (only_row < 0 || r == only_row)
            for (char& c : grid[r])
                if (c == from)
                    c = to;
    return grid;
}

} // namespace

const SpriteGrid WALK1 = with_legs(BODY_ROWS, {"...o...o..o...o...", "...o...o..o...o...", "..o...o......o...o"});
const SpriteGrid WALK2 = with_legs(BODY_ROWS, {"..o...o....o...o..", "..o...o....o...o..", "...o...o..o...o..."});
const SpriteGrid IDLE = with_legs(BODY_ROWS, {"...o...o..o...o...", "...o...o..o...o...", "...o...o..o...o..."});
const SpriteGrid WAVE1 = {
    "....o........o....", "o...o........o...o", "o.oooooooooooooo.o", "o.oloooooooooolo.o",
    "oooooddooooddooooo", "..oooddooooddooo..", "..oooooooooooooo..", "..oooooooooooooo..",
    "..oooooooooooooo..", "...o...o..o...o...", "...o...o..o...o...", "...o...o..o...o...",
};
const SpriteGrid WAVE2 = {
    "....o........o....", "....o........o....", "..oooooooooooooo..", "o.oloooooooooolo.o",
    "oooooddooooddooooo", "..oooddooooddooo..", "..oooooooooooooo..", "..oooooooooooooo..",
    "..oooooooooooooo..", "...o...o..o...o...", "...o...o..o...o...", "...o...o..o...o...",
};
const SpriteGrid DAZED = replaced(IDLE, 'd', 'l');
const SpriteGrid SLEEP = replaced(IDLE, 'd', 'o', 4);

const SpriteGrid CROWN = {"....g..g..g..g....", "....gggggggggg...."};

const SpriteGrid ZZZ_Z = {"zzzz", "..z.", ".z..", "zzzz"};
const std::array<SpriteGrid, 3> ZZZ_FRAMES = {sprite_cells::_zzz_frame(1), sprite_cells::_zzz_frame(2),
                                              sprite_cells::_zzz_frame(3)};

const SpriteGrid FOOTBALL_A = {"..oooo..", ".ooddoo.", "ooddddoo", "ooddddoo",
                               "oooddooo", "oddooddo", ".oooooo.", "..oooo.."};
const SpriteGrid FOOTBALL_B = {"..oooo..", ".oooooo.", "oddooddo", "oooddooo",
                               "ooddddoo", "ooddddoo", ".ooddoo.", "..oooo.."};
const std::array<const SpriteGrid*, 2> FOOTBALL_FRAMES = {&FOOTBALL_A, &FOOTBALL_B};

const Palette COLORS = {{'o', BODY}, {'d', DARK}, {'l', LIGHT}, {'g', GOLD}};
const Palette SULK_COLORS = {{'o', "#9a8a83"}, {'d', "#4a4a48"}, {'l', "#cfcecb"}, {'g', "#b5a878"}};
const Palette FRIEND_COLORS = {{'o', LIGHT}, {'d', DARK}, {'l', BODY}, {'g', GOLD}};
const Palette BALL_COLORS = {{'o', BALL_WHITE}, {'d', BALL_BLACK}};

namespace sprite_cells {

std::vector<ShapeRect> _grid_rects(const SpriteGrid& grid, int scale)
{
    std::vector<ShapeRect> rects;
    for (int r = 0; r < static_cast<int>(grid.size()); ++r) {
        const std::string& row = grid[r];
        int c = 0;
        const int n = static_cast<int>(row.size());
        while (c < n) {
            if (row[c] == '.' || row[c] == ' ') {
                ++c;
                continue;
            }
            int start = c;
            while (c < n && row[c] != '.' && row[c] != ' ')
                ++c;
            rects.push_back({start * scale, r * scale, (c - start) * scale, scale});
        }
    }
    return rects;
}

SpriteGrid _zzz_frame(int n)
{
    static const int origins[3][2] = {{8, 0}, {4, 5}, {0, 10}}; // (row, column) of each Z
    SpriteGrid grid(ZZZ_GRID_H, std::string(ZZZ_GRID_W, '.'));
    for (int i = 0; i < n && i < 3; ++i)
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                if (ZZZ_Z[r][c] == 'z')
                    grid[origins[i][0] + r][origins[i][1] + c] = 'z';
    return grid;
}

} // namespace sprite_cells
