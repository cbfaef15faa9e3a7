// The pet's tray icon: its menu, sending the pet away and calling it back (kept in state.json),
// the call back to the primary monitor, and an icon and tooltip that follow the pet.
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QSystemTrayIcon>

#include <map>

#include "app/bubble.h"
#include "app/cells_icon.h"
#include "core/saved_state.h"
#include "pet_fixture.h"
#include "pinchlet/menu.h"
#include "pinchlet/tray.h"

namespace {

constexpr QPoint OFF(FullscreenYield::OFF, FullscreenYield::OFF);

std::vector<std::string> labels(QMenu* menu)
{
    std::vector<std::string> out;
    for (QAction* a : menu->actions())
        out.push_back(a->isSeparator() ? "--" : a->text().replace("&&", "&").toStdString());
    return out;
}

// The pet's windows that are shown, with where they are.
std::map<QWidget*, QPoint> shown_windows(Pet& p)
{
    std::map<QWidget*, QPoint> shown;
    QList<QWidget*> all = p.root->findChildren<QWidget*>();
    all.prepend(p.root);
    for (QWidget* w : all)
        if (w->isWindow() && w->isVisible())
            shown[w] = w->pos();
    return shown;
}

} // namespace

class TrayTest : public PetTest {
protected:
    void SetUp() override { desktop.tells_changes = true; }

    // Opens the tray's menu, as a click on the icon does, and chooses the entry.
    void choose(Tray& tray, const std::string& label)
    {
        emit tray.menu.aboutToShow();
        for (QAction* a : tray.menu.actions())
            if (a->text().toStdString() == label) {
                a->trigger();
                QCoreApplication::processEvents(); // the entry's action runs once the menu is done
                return;
            }
        ADD_FAILURE() << "no entry " << label;
    }

    bool saved_hidden() { return state_flag(load_state(dir / "state.json"), "hidden", false); }
};

TEST_F(TrayTest, TheMenuOffersHideOrShowAndBringBackThenTheCrabsOwnEntries)
{
    Tray tray(root());
    std::unique_ptr<QMenu> crab(build_menu(root()));
    std::vector<std::string> want = {"Hide Pinchlet", "Bring Pinchlet back", "Size", "--"};
    for (const std::string& label : labels(crab.get()))
        want.push_back(label);
    EXPECT_EQ(labels(&tray.menu), want);

    choose(tray, "Hide Pinchlet");
    EXPECT_TRUE(tray.hidden());
    emit tray.menu.aboutToShow();
    want[0] = "Show Pinchlet";
    EXPECT_EQ(labels(&tray.menu), want) << "the menu is built afresh at each opening";

    // The crab's entries act as they do from the crab's menu.
    choose(tray, "Go for a walk");
    EXPECT_NE(pet().state, PetState::idle);
}

TEST_F(TrayTest, HiddenEveryWindowIsAwayQuietAndStillUntilShownWhereItWas)
{
    Pet& p = still_pet();
    Pinchlet& r = root();
    Tray tray(r);
    r.critters._start_intervention(); // babies with bubbles of their own
    r.football._ball_show();
    const auto before = shown_windows(p);
    ASSERT_GE(before.size(), 6u);
    const double x = p.x, y = p.y;
    beeper.beeps.clear();

    choose(tray, "Hide Pinchlet");
    EXPECT_TRUE(saved_hidden());
    for (const auto& [w, at] : shown_windows(p))
        EXPECT_EQ(w->pos(), OFF) << "a window of the pet stays on the screen";
    p.q->say("a line from a worker");
    r.commit_tracker.celebrate();
    p.fall(3, -5);
    ticks(50);
    for (const auto& [w, at] : shown_windows(p))
        EXPECT_EQ(w->pos(), OFF);
    EXPECT_TRUE(beeper.beeps.empty());
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);

    // A fullscreen window that comes and goes meanwhile does not bring the pet back.
    desktop.front = ScreenRect{0, 0, 1920, 1080};
    desktop.changed();
    desktop.front = std::nullopt;
    desktop.changed();
    EXPECT_EQ(p.root->pos(), OFF);

    tray.toggle(); // a left click on the icon
    EXPECT_FALSE(saved_hidden());
    EXPECT_EQ(p.root->pos(), before.at(p.root)) << "the pet is back where it was";
    for (const auto& [w, at] : shown_windows(p))
        EXPECT_NE(w->pos(), OFF);
}

TEST_F(TrayTest, BringBackStandsTheCrabAtTheBottomCentreOfThePrimaryMonitor)
{
    Pet& p = still_pet();
    Tray tray(root());
    p.x = 20;
    p.y = 100;
    p.fall(5, -3);
    ticks(3);
    tray.set_hidden(true);

    choose(tray, "Bring Pinchlet back");
    EXPECT_FALSE(tray.hidden());
    EXPECT_FALSE(saved_hidden());
    EXPECT_EQ(p.state, PetState::idle);
    EXPECT_TRUE(p.support.is_ground());
    const Monitor& primary = p.screens.primary();
    const QPoint bottom_centre(primary.left + (primary.width - p.size.width()) / 2, primary.ground() - p.size.height());
    EXPECT_EQ(p.root->pos(), bottom_centre);
    ticks(5);
    EXPECT_EQ(p.root->pos(), bottom_centre) << "it stays there";
}

TEST_F(TrayTest, ThePetSentAwayStaysAwayAfterARestartOnlyWhereATrayCanCallItBack)
{
    // Without a tray (this desktop's, under X) the pet shows, and the choice stays saved for a
    // desktop that has one; with one (the Windows notification area) it stays away.
    dir.write("state.json", R"({"hidden": true})");
    const bool tray_here = QSystemTrayIcon::isSystemTrayAvailable();
    Tray tray(root());
    EXPECT_EQ(pet().fullscreen.away(), tray_here);
    EXPECT_EQ(pet().root->pos() == OFF, tray_here);
    pet().save_state();
    EXPECT_TRUE(saved_hidden());
}

TEST_F(TrayTest, IconAndTooltipFollowThePetAndAreLeftAloneWhileItDoesNotChange)
{
    Pet& p = still_pet();
    Tray tray(root());
    EXPECT_EQ(tray.icon.toolTip(), "Pinchlet: idle");
    const qint64 idle_icon = tray.icon.icon().cacheKey();
    ticks(10);
    EXPECT_EQ(tray.icon.icon().cacheKey(), idle_icon) << "redrawn with nothing changed";

    p.wave("hello");
    root().tick();
    tray.refresh();
    EXPECT_EQ(tray.icon.toolTip(), "Pinchlet: waving");
    EXPECT_EQ(tray.icon.icon().cacheKey(), idle_icon) << "the picture is the same while awake";

    tray.set_hidden(true);
    EXPECT_EQ(tray.icon.toolTip(), "Pinchlet: waving (hidden)");

    p.sulking = true;
    tray.refresh();
    const QImage sulk = tray.icon.icon().pixmap(QSize(36, 36)).toImage();
    EXPECT_NE(tray.icon.icon().cacheKey(), idle_icon);
    // 18 cells across at 2 px, 12 rows high, centred: the shell's first cell of row 2 is column 2.
    EXPECT_EQ(sulk.pixelColor(2 * 2 + 1, (36 - 24) / 2 + 2 * 2 + 1),
              QColor(QString::fromStdString(SULK_COLORS.at('o'))));
}

TEST_F(TrayTest, TheIconHasWholeDevicePixelsPerCellCentredAtEverySizeAndScale)
{
    const SpriteGrid rows = {"o.", "do"};
    const QIcon icon = cells_icon(rows, COLORS);
    const QColor body(QString::fromStdString(BODY)), dark(QString::fromStdString(DARK));
    struct Case {
        int size;
        qreal scale;
        int cell; // device pixels
    } cases[] = {{22, 1, 11}, {23, 1, 11}, {16, 2, 16}, {25, 2, 25}, {10, 1.5, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size * 10 + c.scale);
        const QPixmap pixmap = icon.pixmap(QSize(c.size, c.size), c.scale);
        const QImage image = pixmap.toImage();
        ASSERT_EQ(image.width(), static_cast<int>(c.size * c.scale));
        const int start = (image.width() - 2 * c.cell) / 2;
        EXPECT_EQ(image.pixelColor(start, start), body);
        EXPECT_EQ(image.pixelColor(start + c.cell - 1, start + c.cell - 1), body);
        EXPECT_EQ(image.pixelColor(start + c.cell, start).alpha(), 0);
        EXPECT_EQ(image.pixelColor(start, start + c.cell), dark);
        EXPECT_EQ(image.pixelColor(start + 2 * c.cell - 1, start + 2 * c.cell - 1), body);
    }
    // Smaller than a device pixel per cell: scaled down, filling the size.
    EXPECT_EQ(cells_icon(IDLE, COLORS).pixmap(QSize(8, 8), 1.0).toImage().width(), 8);
}
