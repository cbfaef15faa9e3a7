// The crab at 1x, 2x and 3x: what is placed by its window follows its size, its motion keeps its
// speed, and the tray's "Size" menu changes it at once and for good.
#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include "app/bubble.h"
#include "core/error_log.h"
#include "core/saved_state.h"
#include "pet_fixture.h"
#include "pinchlet/tray.h"

namespace {

const QColor SHELL(QString::fromStdString(BODY));

class CrabSizeTest : public PetTest {
protected:
    // A fresh program whose state.json holds this size.
    Pet& pet_of_size(int times)
    {
        root_.reset();
        dir.write("state.json", "{\"size\": " + std::to_string(times) + "}");
        return still_pet();
    }
    void until_not(PetState state)
    {
        for (int i = 0; i < 2000 && pet().state == state; ++i)
            ticks(1);
    }
    QAction* size_entry(Tray& tray, const QString& label)
    {
        emit tray.menu.aboutToShow();
        for (QAction* a : tray.sizes.actions())
            if (a->text() == label)
                return a;
        ADD_FAILURE() << "no size " << label.toStdString();
        return nullptr;
    }
    long long saved_size_value() { return state_int(load_state(dir / "state.json"), "size", 0); }
};

} // namespace

TEST_F(CrabSizeTest, EverythingPlacedByTheCrabFollowsItsSize)
{
    int fall_ticks_at_1x = 0;
    for (int times : {1, 2, 3}) {
        SCOPED_TRACE(times);
        Pet& p = pet_of_size(times);
        root().football.next_football = 1e18;
        const int w = 72 * times, h = 56 * times;
        const int GROUND = p.screens.primary().ground(), MIDDLE = p.screens.primary().middle_x();
        ASSERT_EQ(p.root->size(), QSize(w, h));
        EXPECT_EQ(p.root->pos(), QPoint(MIDDLE, GROUND - h)) << "standing on the ground line";
        EXPECT_EQ(drawn_colour(2, 4), SHELL) << "the shell's first cell, at " << p.size.cell() << " px";
        EXPECT_NE(drawn_colour(1, 4), SHELL);

        // Its bubble opens 4 px right of its window.
        p.say("hello");
        ASSERT_TRUE(p.bubble);
        EXPECT_EQ(p.bubble->x(), MIDDLE + w + 4);
        p.close_bubble();

        // Dropped above a window's top, it lands standing on it, in as many ticks at every size.
        desktop.tops = {{200, 700, 500}};
        p.x = 300;
        p.y = 200 - h; // the feet at 200
        p.fall();
        int n = 0;
        for (; n < 500 && p.state == PetState::air; ++n)
            ticks(1);
        EXPECT_EQ(p.y, 500 - h);
        EXPECT_TRUE(p.support.is_platform());
        if (times == 1)
            fall_ticks_at_1x = n;
        EXPECT_EQ(n, fall_ticks_at_1x) << "a bigger crab falls no faster";
        desktop.tops.clear();

        // Carried below the ground line by a grip that only a big crab has, it is let go on it.
        const QPoint grip(w - 6, h - 6);
        mouse(QEvent::MouseButtonPress, grip, QPoint(300, 500 - h) + grip);
        mouse(QEvent::MouseMove, grip, QPoint(400, GROUND + 70));
        clock.advance(1);
        mouse(QEvent::MouseButtonRelease, grip, QPoint(400, GROUND + 70), Qt::NoButton);
        EXPECT_EQ(p.root->pos(), QPoint(400 - grip.x(), GROUND - h));
        EXPECT_TRUE(p.support.is_ground());

        // The ball starts beside it, on the side the dice chose (left on a 0).
        p.x = MIDDLE;
        root().football.play_football();
        ASSERT_TRUE(root().football.ball);
        EXPECT_EQ(root().football.b.x, MIDDLE - BALL_GAP) << "its right edge 2 px left of the crab";
        root().football._end_football();

        // The intervention brings it to the middle, the babies at their own size around it.
        root().critters._start_intervention();
        ASSERT_TRUE(p.glide_target);
        EXPECT_EQ(p.glide_target->first, MIDDLE - w / 2);
        ASSERT_FALSE(root().critters.babies.empty());
        EXPECT_EQ(root().critters.babies.front()->top->size(), QSize(36, 24));
        root().critters._end_intervention();

        // It naps in the corner, under Z's drawn at its cells on its head.
        root().nap.go_sleep();
        until_not(PetState::gliding);
        ASSERT_EQ(p.state, PetState::napping);
        EXPECT_EQ(p.root->pos(), QPoint(6, GROUND - h));
        ticks(1);
        ASSERT_TRUE(root().nap.zzz);
        EXPECT_EQ(root().nap.zzz->size(), QSize(56 * times, 48 * times));
        EXPECT_EQ(root().nap.zzz->pos(), QPoint(6 + w - 10 * times, GROUND - h + 8 * times - 48 * times));
    }
}

TEST_F(CrabSizeTest, ChosenInTheTrayTheSizeChangesAtOnceAroundTheCrabsFeetAndIsSaved)
{
    Pet& p = still_pet();
    Tray tray(root());
    const QPointF feet(p.x + 36, p.y + 56);
    EXPECT_TRUE(size_entry(tray, "Small")->isChecked());
    QAction* large = size_entry(tray, "Large"); // the menu is built afresh at each opening
    ASSERT_TRUE(large);
    EXPECT_FALSE(large->isChecked());

    large->trigger();
    QCoreApplication::processEvents(); // the entry's action runs once the menu is done
    EXPECT_EQ(p.root->size(), QSize(216, 168));
    EXPECT_EQ(p.root->pos(), (feet - QPointF(108, 168)).toPoint()) << "its feet and centre line stay";
    EXPECT_EQ(drawn_colour(2, 4), SHELL) << "drawn at once at 12 px a cell";
    EXPECT_EQ(saved_size_value(), 3);
    EXPECT_TRUE(size_entry(tray, "Large")->isChecked());
    EXPECT_FALSE(size_entry(tray, "Small")->isChecked());
    EXPECT_EQ(tray.sizes.actions().size(), 3) << "the entries are not added again at each opening";

    // A walk under way ends where it would have, the crab's centre line where it was heading.
    p.target_x = 300;
    p.state = PetState::walking;
    size_entry(tray, "Medium")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(p.root->size(), QSize(144, 112));
    EXPECT_EQ(*p.target_x, 300 + 36);
    EXPECT_EQ(saved_size_value(), 2);
}

TEST_F(CrabSizeTest, TheZsOfANapFollowASizeChosenMeanwhile)
{
    Pet& p = still_pet();
    root().football.next_football = 1e18;
    root().nap.go_sleep();
    until_not(PetState::gliding);
    ticks(1);
    ASSERT_TRUE(root().nap.zzz);
    ASSERT_EQ(root().nap.zzz->size(), QSize(56, 48));
    const long long drawn = root().nap.zzz->repaints();
    p.set_size(*CrabSize::times(3));
    root().tick(); // a menu's choice wakes the tick at once

    EXPECT_EQ(root().nap.zzz->size(), QSize(168, 144));
    EXPECT_EQ(root().nap.zzz->repaints(), drawn + 1) << "drawn again at once";
    EXPECT_EQ(p.x, 0) << "grown around its centre line, and kept on its monitor";
    EXPECT_EQ(root().nap.zzz->pos(), QPoint(216 - 30, p.screens.primary().ground() - 168 + 24 - 144));
}

TEST_F(CrabSizeTest, ABadSavedSizeIsLoggedAndTheCrabIsSmallUntilTheUserPicksAnother)
{
    set_log_file(dir / "pinchlet.log");
    dir.write("state.json", R"({"size": "huge", "commits": 3})");
    Pet& p = still_pet();
    set_log_file({});
    EXPECT_EQ(p.root->size(), QSize(72, 56));
    EXPECT_NE(dir.read("pinchlet.log").find("\"size\" in state.json is \"huge\""), std::string::npos)
        << dir.read("pinchlet.log");
    p.save_state();
    EXPECT_EQ(load_state(dir / "state.json")["size"], "huge") << "kept as it was, like any member of another type";
    p.set_size(*CrabSize::times(2));
    EXPECT_EQ(saved_size_value(), 2);
    EXPECT_EQ(state_int(load_state(dir / "state.json"), "commits", 0), 3);
}
