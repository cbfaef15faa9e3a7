// A fullscreen window in front has the pet's screen to itself: every window of the pet leaves
// the screen, the pet keeps quiet and still, and all of it comes back as it was.
#include <map>

#include "app/bubble.h"
#include "pet_fixture.h"

namespace {

constexpr QPoint OFF(FullscreenYield::OFF, FullscreenYield::OFF);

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

class FullscreenYieldTest : public PetTest {
protected:
    void SetUp() override { desktop.tells_changes = true; }

    void set_front(std::optional<ScreenRect> front)
    {
        desktop.front = front;
        desktop.changed();
    }
};

TEST_F(FullscreenYieldTest, EveryWindowLeavesTheScreenAndComesBackWhereItWas)
{
    Pet& p = still_pet();
    Pinchlet& r = root();
    r.critters._start_intervention(); // babies with bubbles of their own
    r.football._ball_show();
    r.commit_tracker.celebrate(); // confetti, a bubble and beeps
    const auto before = shown_windows(p);
    ASSERT_GE(before.size(), 8u);
    const double x = p.x, y = p.y;
    beeper.beeps.clear();

    set_front(ScreenRect{0, 0, 1920, 1080});
    ASSERT_TRUE(p.fullscreen.away());
    for (const auto& [w, at] : shown_windows(p))
        EXPECT_EQ(w->pos(), OFF) << "a window of the pet stays on the fullscreen window's screen";

    // Meanwhile nothing shows, sounds or moves; lines due are dropped; new windows stay away.
    p.q->say("a line from a worker");
    r.commit_tracker.celebrate();
    ticks(5);
    p.fall(3, -5); // the pet is held where it is
    ticks(50);
    for (const auto& [w, at] : shown_windows(p))
        EXPECT_EQ(w->pos(), OFF);
    EXPECT_TRUE(beeper.beeps.empty());
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);

    set_front(std::nullopt);
    EXPECT_FALSE(p.fullscreen.away());
    ASSERT_TRUE(p.root->isVisible());
    EXPECT_EQ(p.root->pos(), before.at(p.root)) << "the pet is back where it was";
    for (const auto& [w, at] : shown_windows(p))
        EXPECT_NE(w->pos(), OFF) << "every window is back on the screen";
    EXPECT_EQ(p.state, PetState::air);
    ticks(1);
    EXPECT_TRUE(!p.bubble || p.bubble->text() != "a line from a worker") << "a dropped line is not queued";
    EXPECT_NE(p.x, x) << "the fall goes on from where it was held";
}

TEST_F(FullscreenYieldTest, OnlyAFullscreenWindowOnThePetsScreenSendsItAway)
{
    Pet& p = still_pet();
    p.x = 300;
    p.place();
    const ScreenRect right_monitor{1000, 0, 920, 1080};
    const struct {
        const char* what;
        std::optional<ScreenRect> front;
        double pet_x;
        bool away;
    } cases[] = {
        {"no fullscreen window", std::nullopt, 300, false},
        {"fullscreen on another monitor", right_monitor, 300, false},
        {"the pet walks onto its monitor", right_monitor, 1500, true},
        {"the window leaves fullscreen", std::nullopt, 1500, false},
        {"fullscreen on the pet's monitor", right_monitor, 1500, true},
        {"the focus goes to a window on the other monitor", ScreenRect{0, 0, 1000, 1080}, 1500, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (desktop.front != c.front)
            set_front(c.front);
        p.x = c.pet_x;
        p.place();
        EXPECT_EQ(p.fullscreen.away(), c.away);
        EXPECT_EQ(p.root->pos() == OFF, c.away);
    }
}
