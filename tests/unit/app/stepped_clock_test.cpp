// What the pet does by itself is planned on a clock that never steps: the system's clock set back
// (an hour, a day) or forward (a day) while the program runs neither freezes a behaviour nor
// brings it on early. Each behaviour is planned, the wall clock is stepped, and the program runs
// on: the behaviour has not happened just before it is due, and has happened soon after.
#include <functional>
#include <string>

#include "app/bubble.h"
#include "clipboard_copy.h"
#include "pet_fixture.h"

namespace {

class SteppedClockTest : public PetTest {
protected:
    // Runs the program on for `seconds`, tick by tick, with `job` (a periodic job, or nothing)
    // once a second.
    void run_for(double seconds, const std::function<void()>& job)
    {
        const int n = static_cast<int>(seconds / TICK_S + 0.5);
        for (int i = 1; i <= n; ++i) {
            ticks(1);
            if (job && i % 25 == 0)
                job();
        }
    }

    std::string bubble_text() { return pet().bubble ? pet().bubble->text().toStdString() : ""; }
};

TEST_F(SteppedClockTest, ABehaviourComesOnTimeWhicheverWayTheWallClockIsStepped)
{
    double armed = 0.0; // a deadline as planned, where a behaviour shows only by planning the next
    int copies = 0;
    struct Behaviour {
        const char* what;
        double due;                     // seconds after `plan` returns
        std::function<void()> plan;     // plans it, from a pet standing still on the ground with
                                        // nothing else planned
        std::function<bool()> happened; // whether it has happened
        std::function<void()> job;      // the periodic job that runs it, if it is not the tick
    };
    const Behaviour behaviours[] = {
        {"wandering off", 4, [&] { pet()._landed(); }, [&] { return pet().state != PetState::idle; }, {}},
        {"a nag",
         60,
         [&] {
             root().nags.next_nag = clock.now();
             ticks(1); // the first nag, which plans the next
             armed = root().nags.next_nag;
         },
         [&] { return root().nags.next_nag != armed; },
         {}},
        {"the mood dropping", 60, [] {}, [&] { return pet().happiness < 80; }, {}},
        {"an AI remark", 60, [&] { pet().opt_brain = true; }, [&] { return !workers.empty(); }, {}},
        {"a game of football",
         900,
         [&] {
             root().football.next_football = clock.now();
             ticks(1); // a game, which plans the next
             armed = root().football.next_football;
         },
         [&] { return root().football.next_football != armed; },
         {}},
        {"the end of a pomodoro break",
         300,
         [&] {
             pet().opt_pomo = true;
             root().pomodoro.toggle_pomo();
             root().pomodoro.pomo_end = clock.now();
             ticks(1); // the break begins
         },
         [&] { return root().pomodoro.pomo_phase == "work"; },
         {}},
        {"the end of a wave", 2.2, [&] { pet().wave("Hi!"); }, [&] { return pet().state != PetState::waving; }, {}},
        {"a bubble closing", 3, [&] { pet().say("Hi!"); }, [&] { return !pet().bubble; }, {}},
        {"Shelly's argument",
         30,
         [&] {
             root().critters.summon_friend();
             armed = root().critters.next_argument;
         },
         [&] { return root().critters.next_argument != armed; },
         {}},
        {"a remark on a copied text",
         60,
         [&] {
             copy("the text before");
             root().clipboard._poll_clipboard();
             copy("https://example.org/" + std::to_string(++copies));
             root().clipboard._poll_clipboard(); // a remark, the last for a minute
             pet().close_bubble();
         },
         [&] {
             copy("https://example.org/" + std::to_string(++copies));
             root().clipboard._poll_clipboard();
             return pet().bubble != nullptr;
         },
         {}},
        {"the second log-off reminder", 120,
         [&] {
             root().watcher.logoff_next = clock.now();
             root().watcher._watch(); // the first
         },
         [&] { return root().watcher.logoff_warns == 0; }, [&] { root().watcher._watch(); }},
        {"a snore",
         5,
         [&] {
             desktop.idle = 700;
             root().watcher._watch(); // falls asleep
         },
         [&] { return bubble_text() == "Z z z ..."; },
         {}},
        {"waking when the user is back",
         1,
         [&] {
             desktop.idle = 700;
             root().watcher._watch(); // falls asleep
             root().idle_cache.idle_seconds_cached(0.0);
             desktop.idle = 0; // back, which the pet learns at the next reading
         },
         [&] { return pet().state == PetState::waving; },
         {}},
        {"confetti falling away",
         1.8,
         [&] { root().commit_tracker.celebrate(); },
         [&] { return root().commit_tracker.confetti.empty(); },
         {}},
        {"the window top looked at again",
         1,
         [&] {
             desktop.tops = {{800, 1000, 500}};
             Pet& p = pet();
             p.support = Support::on(desktop.tops[0]);
             p.x = 900 - p.size.width() / 2;
             p.y = 500 - p.size.height();
             p.platforms(true);
             desktop.tops.clear(); // the window goes, which the pet sees at its next look
         },
         [&] { return pet().state == PetState::air; },
         {}},
    };
    const struct {
        const char* what;
        double seconds;
    } steps[] = {{"an hour back", -3600}, {"a day back", -86400}, {"a day forward", 86400}};

    for (const Behaviour& b : behaviours) {
        for (const auto& step : steps) {
            SCOPED_TRACE(std::string(b.what) + ", the clock set " + step.what);
            root_.reset();
            workers.clear();
            desktop.idle = 0;
            desktop.tops.clear();
            rng.strict = false;
            // In the morning, whichever way the clock is stepped: no greeting comes in between.
            clock.set_local(2026, 6, 10, 9, 30, "UTC");
            still_pet();
            root().football.next_football = 1e18;
            root().tick(); // the first, as at the start
            b.plan();
            clock.step_wall(step.seconds);
            run_for(b.due - 0.2, b.job);
            EXPECT_FALSE(b.happened()) << "before it was due";
            run_for(1.4, b.job);
            EXPECT_TRUE(b.happened()) << "once it was due";
        }
    }
}

} // namespace
