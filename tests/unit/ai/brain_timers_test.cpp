// The AI remark and work-tip timers of the tick, and the request starters, without any network:
// no key is configured, so a request ends as soon as it has looked at the keys.
#include "ai/brain.h"
#include "fake_clock.h"
#include "fake_desktop.h"

#include <gtest/gtest.h>

namespace {

constexpr double T0 = 1'700'000'000.0;

class BrainTimers : public ::testing::Test {
protected:
    // One tick's timers; the idle time is counted each time it is asked.
    void tick(double now, bool opt_brain = true, bool idle_or_walking = true, double idle = 0)
    {
        brain.on_tick(now, opt_brain, idle_or_walking, [this, idle] {
            ++idle_asked;
            return idle;
        });
    }

    // Runs the started work; returns {brain requests, help requests} among it.
    std::pair<int, int> run_work()
    {
        int captures_before = captures;
        int jobs = static_cast<int>(work.size());
        for (auto& job : work)
            job();
        work.clear();
        int helps = captures - captures_before;
        return {jobs - helps, helps};
    }

    std::vector<std::string> posted()
    {
        std::vector<std::string> texts;
        while (auto m = queue.take())
            texts.push_back(m->text);
        return texts;
    }

    FakeClock clock{T0};
    ScriptedRng rng;
    FakeDesktop desktop;
    EventQueue queue;
    AiSettings settings = [] {
        AiSettings s;
        s.user_name = "Sam";
        return s;
    }();
    std::vector<std::function<void()>> work;
    std::vector<std::string> bubbles;
    int captures = 0;
    int idle_asked = 0;
    Brain brain{clock,
                rng,
                borrowed<Desktop>(desktop),
                borrowed(queue),
                std::make_shared<ApiKeys>(),
                settings,
                make_http_client(),
                [] { return 80; },
                [this] {
                    ++captures;
                    return std::optional<std::filesystem::path>();
                },
                [this](const std::string& text) { bubbles.push_back(text); },
                [this](std::function<void()> job) { work.push_back(std::move(job)); }};
};

TEST_F(BrainTimers, FirstDeadlinesAreOneAndFourMinutesAfterStart)
{
    EXPECT_EQ(brain.next_brain, T0 + 60);
    EXPECT_EQ(brain.next_help, T0 + 240);
}

TEST_F(BrainTimers, OptionOffFiresNeither)
{
    tick(T0 + 1000, false);
    EXPECT_TRUE(work.empty());
    EXPECT_EQ(brain.next_brain, T0 + 60);
    EXPECT_EQ(brain.next_help, T0 + 240);
    EXPECT_EQ(idle_asked, 0);
}

TEST_F(BrainTimers, BrainTimerFiresOnlyStrictlyAfterItsDeadline)
{
    tick(T0 + 60);
    EXPECT_TRUE(work.empty());
    rng.reals = {37.5};
    tick(T0 + 60.04);
    EXPECT_EQ(run_work(), std::make_pair(1, 0));
    EXPECT_EQ(brain.next_brain, T0 + 60.04 + 300 + 37.5);
}

TEST_F(BrainTimers, PassedDeadlineWaitsForTheFirstIdleTick)
{
    tick(T0 + 500, true, false); // busy: nothing fires, nothing moves
    EXPECT_TRUE(work.empty());
    EXPECT_EQ(brain.next_brain, T0 + 60);
    EXPECT_EQ(brain.next_help, T0 + 240);
    EXPECT_EQ(idle_asked, 0);

    rng.reals = {120, 300};
    tick(T0 + 501);
    EXPECT_EQ(run_work(), std::make_pair(1, 1));
    EXPECT_EQ(brain.next_brain, T0 + 501 + 300 + 120);
    EXPECT_EQ(brain.next_help, T0 + 501 + 300 + 300);
}

TEST_F(BrainTimers, HelpTimerWaitsForTheUserToBeBack)
{
    brain.next_brain = T0 + 10'000;
    tick(T0 + 241, true, true, 120); // away: not fired, not moved
    EXPECT_TRUE(work.empty());
    EXPECT_EQ(brain.next_help, T0 + 240);
    EXPECT_EQ(idle_asked, 1);

    rng.reals = {12};
    tick(T0 + 250, true, true, 119.9);
    EXPECT_EQ(run_work(), std::make_pair(0, 1));
    EXPECT_EQ(brain.next_help, T0 + 250 + 300 + 12);
    EXPECT_TRUE(bubbles.empty()); // quiet: no announcement
}

TEST_F(BrainTimers, IdleTimeAskedOnlyWhenTheFirstThreeConditionsHold)
{
    brain.next_brain = T0 + 10'000;
    struct Case {
        const char* name;
        double now;
        bool opt_brain;
        bool idle_or_walking;
        int asked;
    } cases[] = {
        {"option off", T0 + 300, false, true, 0},
        {"not due", T0 + 240, true, true, 0},
        {"busy", T0 + 300, true, false, 0},
        {"all hold", T0 + 300, true, true, 1},
    };
    for (const auto& c : cases) {
        idle_asked = 0;
        tick(c.now, c.opt_brain, c.idle_or_walking, 500);
        EXPECT_EQ(idle_asked, c.asked) << c.name;
    }
    EXPECT_TRUE(work.empty());
}

TEST_F(BrainTimers, HelpFromTheMenuIsAnnouncedAndFallsBackToTheNoKeyLine)
{
    brain.help_now();
    EXPECT_EQ(bubbles, std::vector<std::string>{"Let me look at your screen, Sam... 🔍"});
    EXPECT_TRUE(posted().empty()); // nothing before the worker has run
    EXPECT_EQ(run_work(), std::make_pair(0, 1));
    EXPECT_EQ(posted(), std::vector<std::string>{NO_KEY_LINE});
}

TEST_F(BrainTimers, QuietHelpSaysNothingAtAll)
{
    brain.help_now(true);
    EXPECT_EQ(run_work(), std::make_pair(0, 1));
    EXPECT_TRUE(bubbles.empty());
    EXPECT_TRUE(posted().empty());
}

TEST_F(BrainTimers, RoastWithoutKeysShowsTheNoKeyLineAndTimedRemarksStaySilent)
{
    brain.roast_now();
    brain.brain_now();
    run_work();
    EXPECT_EQ(posted(), std::vector<std::string>{NO_KEY_LINE});
}

} // namespace
