#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

// Pixel art: each sprite is rows of cell characters, one character per square cell.
//   o shell, claws, legs   d dark (eyes)   l light (shine)   g gold (crown)   z a floating Z
//   . (or a space) transparent
using SpriteGrid = std::vector<std::string>;
// Cell character -> colour "#rrggbb". A cell is drawn only when its character has a colour.
using Palette = std::map<char, std::string>;

// An opaque rectangle in a window's own pixel coordinates.
struct ShapeRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const ShapeRect&) const = default;
};

// A cell's side at a picture's own size, in the toolkit's pixels; the crab is drawn at a multiple
// of it (CrabSize).
inline constexpr int CELL_PX = 4;
inline constexpr int GRID_W = 18;
inline constexpr int CROWN_ROWS = 2;
inline constexpr int GRID_H = 14;
inline constexpr int CROWN_AT = 25;
inline constexpr int ZZZ_GRID_W = 14;
inline constexpr int ZZZ_GRID_H = 12;
inline constexpr int BALL_GRID = 8;
inline constexpr int BALL_PX = BALL_GRID * CELL_PX; // 32

inline const std::string BODY = "#DA7756";
inline const std::string DARK = "#262624";
inline const std::string LIGHT = "#F0EEE6";
inline const std::string GOLD = "#F8D24A";
inline const std::string BALL_WHITE = "#FFFFFF";
inline const std::string BALL_BLACK = "#1A1A1A";
inline const std::string BALL_RIM = "#1A1A1A";
inline const std::string ZZZ_COLOR = "#F0EEE6";

extern const SpriteGrid WALK1, WALK2, IDLE, WAVE1, WAVE2, DAZED, SLEEP;
extern const SpriteGrid CROWN;
extern const SpriteGrid ZZZ_Z;
extern const std::array<SpriteGrid, 3> ZZZ_FRAMES; // one, two and three Z's
extern const SpriteGrid FOOTBALL_A, FOOTBALL_B;
extern const std::array<const SpriteGrid*, 2> FOOTBALL_FRAMES;

extern const Palette COLORS;        // the pet and the baby crabs
extern const Palette SULK_COLORS;   // the sulking pet
extern const Palette FRIEND_COLORS; // Shelly
extern const Palette BALL_COLORS;   // the ball

namespace sprite_cells {

// The opaque cells of a grid as row runs, row by row, left to right, for cells of `scale` px.
std::vector<ShapeRect> _grid_rects(const SpriteGrid& grid, int scale);

// The Z frame with the first n (1 to 3) Z's stamped on a ZZZ_GRID_W x ZZZ_GRID_H grid.
SpriteGrid _zzz_frame(int n);

} // namespace sprite_cells
