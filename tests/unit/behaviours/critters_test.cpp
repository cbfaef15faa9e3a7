#include <QCoreApplication>
#include <QElapsedTimer>

#include "app/bubble.h"
#include "pet_fixture.h"

class CrittersTest : public PetTest {
protected:
    std::string bubble_text(const QPointer<Bubble>& b) { return b ? b->text().toStdString() : ""; }
    // Lets the event loop run (one-shot timers) until `done` or 3 s.
    bool wait_for(const std::function<bool()>& done)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }
};

TEST_F(CrittersTest, InterventionReleasesFourBabiesOnceAndTakesThemAway)
{
    Pet& p = still_pet();
    Critters& c = root().critters;
    c._start_intervention();
    ASSERT_EQ(c.babies.size(), 4u);
    EXPECT_EQ(p.state, PetState::gliding);
    EXPECT_EQ(*p.glide_target, (std::pair<double, double>(p.monitor().width / 2 - 36, p.monitor().ground() / 2 - 60)));
    EXPECT_EQ(root().companion.exchange.couple_event->kind, "intervene");
    std::vector<QPointer<PictureWindow>> windows;
    for (const auto& baby : c.babies) {
        windows.push_back(baby->top);
        EXPECT_EQ(baby->top->size(), QSize(36, 24));
        EXPECT_TRUE(baby->top->windowFlags().testFlag(Qt::WindowTransparentForInput));
    }
    const long long event_id = root().companion.exchange.couple_event->id;
    p.close_bubble();
    clock.advance(1);
    c._start_intervention(); // a second start changes nothing
    EXPECT_EQ(c.babies.size(), 4u);
    EXPECT_FALSE(p.bubble);
    EXPECT_EQ(root().companion.exchange.couple_event->id, event_id);

    p.glide_then(); // arrives
    EXPECT_EQ(p.state, PetState::intervene);
    ticks(3);
    EXPECT_EQ(p.state, PetState::intervene) << "stands still while the babies roam";
    c._end_intervention();
    EXPECT_TRUE(c.babies.empty());
    for (const auto& w : windows)
        EXPECT_FALSE(w) << "no window is left behind";
    EXPECT_EQ(c.youtube_secs, 600);
    EXPECT_EQ(p.state, PetState::idle);
    EXPECT_EQ(bubble_text(p.bubble), "Good choice. Scuttle away, kids. I'm proud of you. (Both.)");

    p.close_bubble();
    c.youtube_secs = 77;
    c._end_intervention(); // nothing to end
    EXPECT_FALSE(p.bubble);
    EXPECT_EQ(c.youtube_secs, 77);
}

TEST_F(CrittersTest, ShellyArguesOnTimeAndThePetAnswersEvenAfterSheLeft)
{
    Pet& p = still_pet();
    Critters& c = root().critters;
    const double summoned = clock.now();
    c.summon_friend();
    c.summon_friend(); // never two
    ASSERT_TRUE(c.friend_);
    EXPECT_EQ(c.friend_->top->size(), QSize(54, 36));
    EXPECT_EQ(bubble_text(c.friend_->bubble), "Shelly has entered the screen. Hello.");

    clock.set(summoned + 30);
    c.on_tick(clock.now());
    EXPECT_EQ(c.next_argument, summoned + 30) << "not later than 30 s yet";
    clock.set(summoned + 30.04);
    rng.reals = {0.9, 150.0}; // no change of mind, then the next argument's delay
    rng.integers = {2};       // the third pair
    c.on_tick(clock.now());
    EXPECT_EQ(c.next_argument, clock.now() + 150);
    EXPECT_EQ(bubble_text(c.friend_->bubble), "I say we both nap on his taskbar.");
    EXPECT_EQ(c.friend_->bubble_until, clock.now() + 5);

    QPointer<PictureWindow> shelly = c.friend_->top;
    c.dismiss_friend();
    c.dismiss_friend(); // nothing there: nothing happens
    EXPECT_FALSE(shelly);
    p.state = PetState::sleeping;
    EXPECT_TRUE(wait_for([&] { return p.bubble != nullptr; }));
    EXPECT_EQ(bubble_text(p.bubble), "Tempting... no!! We have standards. Sort of.");
    EXPECT_EQ(p.state, PetState::sleeping) << "said, not waved";
}

TEST_F(CrittersTest, QuitTakesShellyAndTheBabies)
{
    still_pet();
    Critters& c = root().critters;
    c.summon_friend();
    c._start_intervention();
    QPointer<PictureWindow> shelly = c.friend_->top;
    QPointer<PictureWindow> baby = c.babies.front()->top;
    root().quit();
    EXPECT_FALSE(c.friend_);
    EXPECT_TRUE(c.babies.empty());
    EXPECT_FALSE(shelly);
    EXPECT_FALSE(baby);
}
