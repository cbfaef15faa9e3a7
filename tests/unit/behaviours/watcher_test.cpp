#include "app/bubble.h"
#include "core/lines.h"
#include "pet_fixture.h"

namespace {

// One watch run: the readings, the randomness it draws, and what the pet does.
struct WatchRun {
    double at; // seconds after the start
    double idle;
    std::string title;
    std::deque<double> reals;
    std::deque<int> integers;
    PetState before;
    PetState after;
    std::string says; // the new bubble's text, "" for none
};

class WatcherTest : public PetTest {
protected:
    // A pet started at the given time of a June day, UTC.
    void start_at(int hour, int minute, int second = 0)
    {
        clock.set_local(2026, 6, 10, hour, minute, "UTC");
        clock.advance(second);
        start_ = clock.now();
        still_pet();
        root().watcher.pointer_pos = [] { return std::pair{1900, 1000}; };
    }

    void play(const std::vector<WatchRun>& runs)
    {
        Pet& p = pet();
        for (const WatchRun& r : runs) {
            SCOPED_TRACE("run at " + std::to_string(r.at) + " s");
            clock.set(start_ + r.at);
            desktop.idle = r.idle;
            desktop.title = r.title;
            rng.reals = r.reals;
            rng.integers = r.integers;
            p.state = r.before;
            p.close_bubble();
            root().watcher._watch();
            EXPECT_EQ(p.state, r.after);
            EXPECT_EQ(p.bubble ? p.bubble->text().toStdString() : "", r.says);
            EXPECT_TRUE(rng.reals.empty() && rng.integers.empty()) << "every scripted draw is used";
        }
    }

    double start_ = 0.0;
};

constexpr auto idle = PetState::idle;

TEST_F(WatcherTest, SleepAndTheftByIdleTime)
{
    start_at(10, 0);
    play({
        {15, 3, "", {}, {}, idle, idle, ""},
        {30, 120, "", {}, {}, idle, idle, ""}, // bounds are exclusive
        {45, 200, "", {0.7}, {}, idle, idle, ""},
        {60, 215, "", {0.3}, {}, idle, PetState::gliding, ""},
        {75, 230, "", {}, {}, idle, idle, ""}, // once per idle stretch
        {90, 600, "", {}, {}, idle, idle, ""},
        {105, 700, "", {}, {}, PetState::napping, PetState::napping, ""}, // busy
        {120, 700, "", {}, {}, PetState::gliding, PetState::sleeping, ""},
        {135, 3, "", {}, {}, PetState::sleeping, PetState::sleeping, ""},
        {150, 200, "", {0.1}, {}, idle, PetState::gliding, ""}, // a new idle stretch
    });
    EXPECT_EQ(
        *pet().glide_target,
        (std::pair<double, double>(std::min(pet().monitor().width - 72, 1900 - 36), pet().monitor().ground() - 56)));
}

TEST_F(WatcherTest, NoTheftWhereThePointerCannotBeMoved)
{
    desktop.pointer_moves = false; // an X11 client in a Wayland session
    start_at(10, 0);
    play({
        {15, 200, "", {}, {}, idle, idle, ""}, // no draw, no glide to the pointer
        {30, 700, "", {}, {}, idle, PetState::sleeping, ""},
    });
}

TEST_F(WatcherTest, TitleCommentsOncePerRuleAndCooldown)
{
    start_at(10, 0);
    play({
        {15,
         3,
         "YouTube - Visual Studio Code",
         {},
         {1},
         idle,
         PetState::waving,
         "One more video, THEN we build. Deal?"},
        {30, 3, "YouTube - Visual Studio Code", {}, {}, idle, idle, ""}, // rule 4 is not tried
        {45, 3, "Blender 4.2", {}, {1}, idle, PetState::waving, "Don't forget to save. Blender remembers nothing."},
        {60, 3, "Figma", {}, {}, PetState::air, PetState::air, ""},
        {195, 3, "youtube", {}, {}, idle, idle, ""}, // exactly 180 s later
        {196, 3, "youtube", {}, {0}, idle, PetState::waving, "YouTube?? The code misses you 👀"},
    });
    EXPECT_EQ(root().critters.youtube_secs, 60);
}

TEST_F(WatcherTest, LogOffRemindersComeInPairsAndWaitForAFreePet)
{
    start_at(5, 0);
    play({
        {3599, 10, "", {}, {}, idle, idle, ""},
        {3600,
         10,
         "",
         {},
         {0},
         idle,
         PetState::waving,
         "Sam, an hour straight?? Save your work and LOG OFF. Touch grass. 🌿"},
        {3615, 10, "", {}, {}, idle, idle, ""},
        {3720, 10, "", {}, {}, PetState::napping, PetState::napping, ""}, // postponed by 20 s
        {3735, 10, "", {}, {}, idle, idle, ""},
        {3740,
         10,
         "",
         {},
         {4},
         idle,
         PetState::waving,
         "One hour nonstop is plenty. Log off, partner. I'll guard the pixels."},
        {3760, 10, "", {}, {}, idle, idle, ""},
        {7340, 310, "", {0.9}, {}, idle, idle, ""}, // idleness starts the hour again
        {7345, 10, "", {}, {}, idle, idle, ""},
    });
    EXPECT_EQ(root().watcher.logoff_next, start_ + 7340 + 3600);
}

TEST_F(WatcherTest, GreetsANewPartOfTheDayUnlessAsleep)
{
    start_at(11, 59, 50);
    root().watcher.logoff_next = 1e18;
    play({
        {5, 3, "", {}, {}, idle, idle, ""},
        {15, 3, "", {}, {}, idle, PetState::waving, with_name(GREETINGS.at("afternoon"), "Sam")},
        {5 * 3600 + 15, 3, "", {}, {}, PetState::napping, PetState::napping, ""},
        {5 * 3600 + 30, 3, "", {}, {}, idle, idle, ""}, // not made up later
    });
    EXPECT_EQ(root().watcher.bracket, "evening");
}

TEST_F(WatcherTest, YouTubeStartsAndEndsTheIntervention)
{
    start_at(10, 0);
    Critters& c = root().critters;
    desktop.idle = 3;
    desktop.title = "Cats - YouTube";
    root().watcher.watch_last[2] = 1e18; // no comments here
    for (int run = 1; run <= 80; ++run)
        root().watcher._watch();
    EXPECT_FALSE(c.intervening);
    pet().state = PetState::sleeping; // starts in any state
    root().watcher._watch();
    EXPECT_TRUE(c.intervening);
    EXPECT_EQ(c.babies.size(), 4u);
    EXPECT_EQ(pet().state, PetState::gliding);
    desktop.title = "Terminal";
    root().watcher._watch();
    EXPECT_FALSE(c.intervening);
    EXPECT_TRUE(c.babies.empty());
    EXPECT_EQ(c.youtube_secs, 600);
}

TEST_F(WatcherTest, TheftCarriesThePointerUntilTheUserTakesItBack)
{
    start_at(10, 0);
    Pet& p = pet();
    p.x = 500;
    const double y0 = p.monitor().ground() - 200;
    p.y = y0;
    rng.reals = {0.2, -1.5}; // +5 sideways, 1.5 up
    root().watcher._start_steal();
    EXPECT_EQ(p.state, PetState::stealing);
    EXPECT_EQ(p.bubble->text().toStdString(), "psst... is this yours? It's mine now.");
    ticks(3); // the fake desktop does not move the pointer: the pet still carries it
    EXPECT_DOUBLE_EQ(p.x, 515);
    EXPECT_DOUBLE_EQ(p.y, y0 - 4.5);
    ASSERT_FALSE(desktop.cursor_moves.empty());
    EXPECT_EQ(desktop.cursor_moves.back(), (std::pair<double, double>(515 + 36, y0 - 4.5 + 8)));
    // A pointer that follows, as on a real desktop, is still the pet's.
    root().watcher.pointer_pos = [this] {
        const auto [x, y] = desktop.cursor_moves.back();
        return std::pair{static_cast<int>(x), static_cast<int>(y)};
    };
    ticks(2);
    EXPECT_EQ(p.state, PetState::stealing);
    const auto moves = desktop.cursor_moves.size();
    root().watcher.pointer_pos = [] { return std::pair{5, 5}; }; // the user moves the mouse
    root().tick();
    EXPECT_EQ(p.state, PetState::waving);
    EXPECT_EQ(desktop.cursor_moves.size(), moves) << "let go at once";
    EXPECT_EQ(p.bubble->text().toStdString(), "Hehe. MINE. Come get it. 🦀");
}

TEST_F(WatcherTest, SleepingPetSnoresAndWakesWhenTheUserIsBack)
{
    start_at(10, 0);
    Pet& p = pet();
    desktop.idle = 700;
    root().watcher._watch();
    ASSERT_EQ(p.state, PetState::sleeping);
    ticks(124); // 4.96 s
    EXPECT_FALSE(p.bubble);
    ticks(2);
    ASSERT_TRUE(p.bubble);
    EXPECT_EQ(p.bubble->text().toStdString(), "Z z z ...");
    desktop.idle = 1;
    ticks(30);
    EXPECT_EQ(p.state, PetState::waving);
    EXPECT_EQ(p.bubble->text().toStdString(),
              "Oh!! Sam, you're back!! I kept watch. Nothing happened. (I ate a pixel.)");
}

// The user goes away while the pet is in the air (a hop, a glide), or while it sleeps on a window
// that then goes: it falls asleep where it is and, asleep, falls on until it lands on the ground.
TEST_F(WatcherTest, APetFallingAsleepInTheAirLandsAsleep)
{
    start_at(10, 0);
    Pet& p = pet();
    const int ground = p.monitor().ground() - 56;
    const Platform top{700, 1000, 600};
    struct Case {
        const char* what;
        std::vector<Platform> tops;
        std::function<void()> set_off;
    } cases[] = {
        {"hopping", {}, [&] { p.x = 800, p.y = ground, p.fall(4, -18); }},
        {"gliding", {}, [&] { p.x = 800, p.y = ground - 82, p.glide(300, 100, nullptr); }},
        {"on a window top", {top}, [&] { p.x = 800, p.y = top.top - 56, p.support = Support::on(top); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        desktop.tops = c.tops;
        p.plat_checked = 0;
        p.state = PetState::idle, p.support = Support::ground(), p.vx = p.vy = 0;
        c.set_off();
        ticks(3);
        desktop.idle = 700;
        root().watcher._watch();
        ASSERT_EQ(p.state, PetState::sleeping);
        if (!c.tops.empty()) {
            ticks(30);
            EXPECT_EQ(p.y, top.top - 56) << "asleep on the window while it is there";
            desktop.tops = {}; // it closes
        }
        for (int i = 0; i < 150 && p.y != ground; ++i)
            ticks(1);
        EXPECT_EQ(p.y, ground);
        EXPECT_EQ(p.root->pos().y(), ground);
        EXPECT_TRUE(p.support.is_ground());
        ticks(10);
        EXPECT_EQ(p.y, ground) << "and stays there";
        EXPECT_EQ(p.state, PetState::sleeping);
    }
}

} // namespace
