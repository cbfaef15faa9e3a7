#include "app/bubble.h"
#include "core/lines.h"
#include "pet_fixture.h"

class PointerTest : public PetTest {
protected:
    // The pet grabbed 10 px into its window, dragged through samples (seconds after the press,
    // window x, window y) by pointer events, held still for `held_still` seconds and let go.
    void drag(Pet& p, std::vector<Sample> samples, double held_still = 0)
    {
        const QPoint grip(10, 10);
        const double t0 = clock.now();
        QPoint at = QPoint(static_cast<int>(p.x), static_cast<int>(p.y)) + grip;
        mouse(QEvent::MouseButtonPress, grip, at);
        for (const Sample& s : samples) {
            clock.set(t0 + s.t);
            at = QPoint(static_cast<int>(s.x), static_cast<int>(s.y)) + grip;
            mouse(QEvent::MouseMove, grip, at);
        }
        clock.advance(held_still);
        mouse(QEvent::MouseButtonRelease, grip, at, Qt::NoButton);
    }
    std::string bubble_text(Pet& p) { return p.bubble ? p.bubble->text().toStdString() : ""; }
};

TEST_F(PointerTest, ClicksPleaseThePet)
{
    Pet& p = still_pet();
    struct Case {
        int happiness;
        bool sulking;
        PetState state;
        int after;
        bool still_sulking;
        bool reconciled;
    };
    const Case cases[] = {
        {90, false, PetState::idle, 100, false, false},   {25, true, PetState::idle, 40, true, false},
        {30, true, PetState::idle, 45, false, true},      {50, false, PetState::sleeping, 65, false, false},
        {50, false, PetState::napping, 50, false, false}, // a napping pet ignores clicks
    };
    for (const Case& c : cases) {
        p.close_bubble();
        p.happiness = c.happiness;
        p.sulking = c.sulking;
        p.state = c.state;
        mouse(QEvent::MouseButtonPress, {5, 5}, {905, 905});
        mouse(QEvent::MouseButtonRelease, {5, 5}, {905, 905}, Qt::NoButton);
        SCOPED_TRACE(c.happiness);
        EXPECT_EQ(p.happiness, c.after);
        EXPECT_EQ(p.sulking, c.still_sulking);
        if (c.state == PetState::napping) {
            EXPECT_EQ(p.state, PetState::napping);
            EXPECT_FALSE(p.bubble);
        } else if (c.reconciled) {
            EXPECT_EQ(bubble_text(p), "Okay... okay. We're good again. 🦀");
            ticks(1);
            EXPECT_EQ(drawn_colour(4, 2), QColor(QString::fromStdString(BODY))) << "in its own colours again";
        } else {
            EXPECT_EQ(p.state, PetState::waving);
            EXPECT_NE(std::find(CLICK_LINES.begin(), CLICK_LINES.end(), bubble_text(p)), CLICK_LINES.end());
        }
    }
}

TEST_F(PointerTest, ThrowDropAndSingleMotion)
{
    Pet& p = still_pet();
    drag(p, {{0, 100, 100}, {0.05, 120, 100}, {0.1, 200, 100}});
    EXPECT_EQ(p.state, PetState::air) << "100 px in 0.1 s throws";
    EXPECT_EQ(p.vx, 40);
    EXPECT_TRUE(p.thrown);

    drag(p, {{0, 100, 100}, {0.2, 125, 100}});
    EXPECT_EQ(p.state, PetState::air) << "too slow to throw: dropped in mid-air, it falls at rest";
    EXPECT_EQ(p.vx, 0);
    EXPECT_FALSE(p.thrown);

    drag(p, {{0, 100, 100}});
    EXPECT_EQ(p.vx, 0) << "a single motion never throws";

    drag(p, {{0, 100, p.monitor().ground() - 58.0}});
    EXPECT_EQ(p.state, PetState::idle) << "within 2 px of the ground stands there";
    EXPECT_TRUE(p.support.is_ground());
    EXPECT_EQ(p.y, p.monitor().ground() - 58);

    drag(p, {{0, 100, p.monitor().ground() - 59.0}});
    EXPECT_EQ(p.state, PetState::air) << "3 px above falls the rest";

    p.opt_gravity = false;
    drag(p, {{0, 100, 100}, {0.1, 300, 100}});
    EXPECT_EQ(p.state, PetState::idle) << "with gravity off a drag never throws";
    EXPECT_TRUE(p.support.is_nothing());
}

// A pointer held still sends no motion: only what the drag did in the last 0.1 s before the
// release can throw the pet.
TEST_F(PointerTest, OnlyTheMotionJustBeforeTheReleaseThrows)
{
    Pet& p = still_pet();
    const std::vector<Sample> fast = {{0, 100, 300},    {0.02, 140, 300}, {0.04, 180, 300},
                                      {0.06, 220, 300}, {0.08, 260, 300}, {0.1, 300, 300}}; // 2000 px/s
    // 300 px at once, a pause, then 1 px in 50 ms.
    const std::vector<Sample> paused = {{0, 100, 300}, {0.05, 400, 300}, {0.95, 401, 300}, {1.0, 402, 300}};
    struct Case {
        const char* what;
        const std::vector<Sample>& samples;
        double held_still;
        double vx; // 0: dropped, falling at rest
    } cases[] = {
        {"let go at once", fast, 0, 40},    {"let go 50 ms after the last motion", fast, 0.05, 40},
        {"held still 0.2 s", fast, 0.2, 0}, {"held still 1 s", fast, 1.0, 0},
        {"held still 2.5 s", fast, 2.5, 0}, {"a fast start, a pause, one slow motion", paused, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.vx = p.vy = 0;
        drag(p, c.samples, c.held_still);
        EXPECT_EQ(p.state, PetState::air);
        EXPECT_EQ(p.vx, c.vx);
        EXPECT_EQ(p.thrown, c.vx != 0);
        p.thrown = false;
    }
}

TEST_F(PointerTest, HardLandingAfterAThrowDazes)
{
    Pet& p = still_pet();
    drag(p, {{0, 300, 100}, {0.1, 300, 300}}); // straight down at 40 px per tick
    ASSERT_EQ(p.state, PetState::air);
    for (int i = 0; i < 50 && p.state == PetState::air; ++i)
        ticks(1);
    EXPECT_EQ(p.state, PetState::dazed);
    EXPECT_EQ(bubble_text(p), "x_x ... the BETRAYAL.");
    EXPECT_TRUE(p.support.is_ground());
    EXPECT_EQ(p.y, p.monitor().ground() - 56);
    ticks(46); // 1.8 s
    EXPECT_EQ(p.state, PetState::idle);

    // A hop that lands just as hard only bounces.
    p.y = p.monitor().ground() - 56 - 200;
    p.fall(0, 0);
    for (int i = 0; i < 50 && p.state == PetState::air && p.vy >= 0; ++i)
        ticks(1);
    EXPECT_EQ(p.state, PetState::air);
    EXPECT_LT(p.vy, 0) << "bounced";
}

TEST_F(PointerTest, DraggingFollowsThePointer)
{
    Pet& p = still_pet();
    p.state = PetState::walking;
    p.target_x = 10;
    mouse(QEvent::MouseButtonPress, {20, 30}, {320, 430});
    mouse(QEvent::MouseMove, {25, 30}, {400, 300});
    EXPECT_EQ(p.state, PetState::idle);
    EXPECT_FALSE(p.target_x);
    EXPECT_EQ(p.x, 400 - 20) << "the window keeps the grip under the pointer";
    EXPECT_EQ(p.y, 300 - 30);
    EXPECT_EQ(p.root->pos(), QPoint(380, 270));
    for (int i = 0; i < 8; ++i)
        mouse(QEvent::MouseMove, {20, 30}, {400 + i, 300});
    EXPECT_EQ(root().pointer.drag_trail.size(), 6u);
}

// Held still with the button down, a walking or hopping pet stays under the pointer to the pixel.
TEST_F(PointerTest, AGrabbedPetStaysInTheHand)
{
    Pet& p = still_pet();
    rng.strict = false;
    struct Case {
        const char* what;
        std::function<void()> set_off;
    } cases[] = {
        {"walking", [&] { p.target_x = 10, p.state = PetState::walking; }},
        {"hopping", [&] { p.fall(5, -18); }},
        {"gliding", [&] { p.glide(10, 10, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.x = 800, p.y = 500, p.support = Support::ground();
        p.next_wander = 0; // overdue, as after any landing a while ago
        c.set_off();
        mouse(QEvent::MouseButtonPress, {30, 20}, {830, 520});
        mouse(QEvent::MouseMove, {30, 20}, {840, 520});
        ticks(13); // 0.5 s held still
        EXPECT_EQ(p.root->pos(), QPoint(810, 500));
        mouse(QEvent::MouseButtonRelease, {30, 20}, {840, 520}, Qt::NoButton);
        p.support = Support::ground();
        p.state = PetState::idle;
    }
}

// Wherever the pointer let go of it, the pet is inside the screen and not below the ground line.
TEST_F(PointerTest, ReleasedOffTheScreenItComesBackInside)
{
    Pet& p = still_pet();
    rng.strict = false;
    const int right = p.monitor().width - 72, ground = p.monitor().ground() - 56;
    struct Case {
        QPoint released; // where the window's top-left was let go
        QPoint kept;
    } cases[] = {
        {{-40, 300}, {0, 300}},
        {{p.monitor().width - 10, 300}, {right, 300}},
        {{500, -30}, {500, 0}},
        {{500, p.monitor().ground() + 9}, {500, ground}},
        {{-50, -50}, {0, 0}},
        {{p.monitor().width + 5, -10}, {right, 0}},
        {{-5, p.monitor().ground() + 200}, {0, ground}},
        {{p.monitor().width, p.monitor().ground()}, {right, ground}},
    };
    for (bool gravity : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "gravity " << gravity << " at " << c.released.x() << "," << c.released.y());
            p.opt_gravity = gravity;
            p.x = 900, p.y = 400, p.state = PetState::idle;
            drag(p, {{0.5, static_cast<double>(c.released.x()), static_cast<double>(c.released.y())}});
            EXPECT_EQ(QPoint(static_cast<int>(p.x), static_cast<int>(p.y)), c.kept);
            EXPECT_EQ(p.root->pos(), c.kept);
        }
    }
}

// A release that never reaches the pet (a dialog or another program took it) does not leave it
// held in the air: once the button is found up, it is let go where it is, never thrown, and a
// press that did not move it is no click.
TEST_F(PointerTest, AHoldWhoseReleaseNeverCameEndsWhenTheButtonIsFoundUp)
{
    Pet& p = still_pet();
    rng.strict = false; // the landing draws the next wander
    const int ground = p.monitor().ground() - 56;
    for (bool moved : {true, false}) {
        SCOPED_TRACE(moved ? "dragged" : "pressed only");
        p.x = 900, p.y = ground, p.support = Support::ground(), p.state = PetState::idle;
        p.close_bubble();
        mouse(QEvent::MouseButtonPress, {30, 20}, {930, ground + 20});
        if (moved)
            for (int i = 1; i <= 4; ++i) { // fast, up and to the left
                clock.advance(0.02);
                mouse(QEvent::MouseMove, {30, 20}, {930 - 50 * i, ground + 20 - 50 * i});
            }
        ticks(5);
        ASSERT_TRUE(root().pointer.holding());
        const QPoint held = p.root->pos();
        primary_down_ = false; // the button went up somewhere else
        ticks(1);
        EXPECT_FALSE(root().pointer.holding());
        EXPECT_EQ(p.state, moved ? PetState::air : PetState::idle);
        EXPECT_EQ(p.vx, 0) << "not thrown";
        for (int i = 0; i < 100 && !p.support.is_ground(); ++i)
            ticks(1);
        EXPECT_EQ(p.root->pos(), QPoint(held.x(), ground)) << "fell straight down from where it was held";
        mouse(QEvent::MouseButtonRelease, {30, 20}, {930, ground + 20}, Qt::NoButton); // late, if at all
        EXPECT_FALSE(p.bubble) << "no click";
    }
}
