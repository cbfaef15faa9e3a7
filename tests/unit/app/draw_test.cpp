#include <QImage>

#include "app/picture_window.h"
#include "pet_fixture.h"

namespace {
QColor pixel(Pet& pet, int cell_col, int cell_row)
{
    const QImage image = pet.root->grab().toImage();
    return image.pixelColor(cell_col * 4 + 1, cell_row * 4 + 1);
}
} // namespace

class DrawTest : public PetTest { };

TEST_F(DrawTest, RepaintsOnlyWhenThePictureChanges)
{
    Pet& p = pet(); // the constructor draws IDLE
    const auto before = p.root->repaints();
    p.draw(IDLE);
    EXPECT_EQ(p.root->repaints(), before) << "same key twice repaints once";
    p.draw(WALK2);
    EXPECT_EQ(p.root->repaints(), before + 1) << "WALK2 after IDLE repaints although rows 0-8 match";
    p.last_drawn.reset();
    p.draw(WALK2);
    EXPECT_EQ(p.root->repaints(), before + 2) << "a forced repaint";
}

TEST_F(DrawTest, CrownFromTwentyFiveCommitsAndSulkColours)
{
    Pet& p = pet();
    p.st["commits"] = 24;
    p.draw(WALK1);
    EXPECT_EQ(pixel(p, 4, 1), QColor("#1d1c1a")) << "no crown at 24";
    p.st["commits"] = 25;
    p.draw(WALK1);
    EXPECT_EQ(pixel(p, 4, 1), QColor(QString::fromStdString(GOLD))) << "crown at 25";
    EXPECT_EQ(pixel(p, 4, 2), QColor(QString::fromStdString(BODY)));
    p.sulking = true;
    p.draw(WALK1);
    EXPECT_EQ(pixel(p, 4, 1), QColor("#b5a878")) << "a sulking crowned pet";
    EXPECT_EQ(pixel(p, 4, 2), QColor("#9a8a83"));
    EXPECT_EQ(pixel(p, 5, 6), QColor("#4a4a48")) << "sulking eyes";
}

TEST_F(DrawTest, PlacesAtTheBottomCentre)
{
    Pet& p = pet();
    EXPECT_EQ(p.x, p.sw / 2);
    EXPECT_EQ(p.y, p.sh - 56);
    EXPECT_EQ(p.root->geometry(), QRect(p.sw / 2, p.sh - 56, 72, 56));
    p.x = 10.9;
    p.y = -3.7;
    p.place();
    EXPECT_EQ(p.root->pos(), QPoint(10, -3)) << "truncated toward zero";
}
