#include <gtest/gtest.h>

#include "core/sprites.h"

TEST(Sprites, GridRectsAreRowRuns)
{
    EXPECT_EQ(sprite_cells::_grid_rects(IDLE, 4).size(), 23u);
    SpriteGrid crowned = CROWN;
    crowned.insert(crowned.end(), IDLE.begin(), IDLE.end());
    EXPECT_EQ(sprite_cells::_grid_rects(crowned, 4).size(), 28u);

    // Row 0 of IDLE: "....o........o...." gives two single cells.
    const auto rects = sprite_cells::_grid_rects(IDLE, 4);
    EXPECT_EQ(rects[0], (ShapeRect{16, 0, 4, 4}));
    EXPECT_EQ(rects[1], (ShapeRect{52, 0, 4, 4}));
    // Row 6 is one run across the whole width.
    EXPECT_EQ(sprite_cells::_grid_rects({"oooooooooooooooooo"}, 4), (std::vector<ShapeRect>{{0, 0, 72, 4}}));
    // Spaces are transparent too; an all-transparent grid has no rectangles.
    EXPECT_EQ(sprite_cells::_grid_rects({"o o", "..."}, 2), (std::vector<ShapeRect>{{0, 0, 2, 2}, {4, 0, 2, 2}}));
    EXPECT_TRUE(sprite_cells::_grid_rects(SpriteGrid(12, std::string(14, '.')), 4).empty());
}

TEST(Sprites, DerivedCrabsAndZFrames)
{
    EXPECT_EQ(DAZED[4], "..ooolloooollooo..");
    EXPECT_EQ(DAZED[5], "..ooolloooollooo..");
    EXPECT_EQ(SLEEP[4], "..oooooooooooooo..");
    EXPECT_EQ(SLEEP[5], IDLE[5]);
    for (const SpriteGrid* grid : {&WALK1, &WALK2, &IDLE, &WAVE1, &WAVE2, &DAZED, &SLEEP}) {
        ASSERT_EQ(grid->size(), 12u);
        for (const auto& row : *grid)
            EXPECT_EQ(row.size(), 18u);
    }
    const SpriteGrid frame3 = {"..........zzzz", "............z.", "...........z..", "..........zzzz",
                               ".....zzzz.....", ".......z......", "......z.......", ".....zzzz.....",
                               "zzzz..........", "..z...........", ".z............", "zzzz.........."};
    EXPECT_EQ(ZZZ_FRAMES[2], frame3);
    EXPECT_EQ(ZZZ_FRAMES[0][0], "..............");
    EXPECT_EQ(ZZZ_FRAMES[0][8], "zzzz..........");
    EXPECT_EQ(ZZZ_FRAMES[1][4], ".....zzzz.....");
    EXPECT_EQ(ZZZ_FRAMES[1][0], "..............");
}
