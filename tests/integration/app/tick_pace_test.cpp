#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "stalling_walk.h"

// The AI's requests run on workers: a provider that stalls for 10 s never holds up the tick.
TEST(TickPace, StalledProviderDoesNotSlowTheTick)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "pinchlet-test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

    StallingWalk walk(10.0);
    FakeProvider& provider = walk.provider;
    Pinchlet& pet = *walk.root;
    // A walking pet ticks every 40 ms. Ten roasts are asked for while it walks: a request made on
    // the GUI thread would hold the tick until its answer, and the provider holds every answer
    // back until it is released. So the ticks counted while the requests are in flight show that
    // the tick went on; how regular its pace stays is a figure for the benchmarks
    // (bench/ai_stall_tick).
    // Only a fault lets the watchdog release the answers: the tick stood still meanwhile.
    std::atomic<bool> done{false}, released{false};
    std::thread watchdog([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        released = true;
        provider.release();
    });
    long long asked_at = -1;
    long long ticks_while_stalled = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (asked_at < 0) {
            asked_at = pet.pet.anim_count;
            for (int i = 0; i < 10; ++i)
                pet.brain.roast_now();
        }
        if (!released && provider.requests().size() >= 8)
            ticks_while_stalled = pet.pet.anim_count - asked_at;
        if (ticks_while_stalled >= 25 || released)
            app.quit();
    });
    probe.start(10);
    app.exec();
    const std::size_t in_flight = provider.requests().size();
    done = true;
    watchdog.join();

    EXPECT_GE(ticks_while_stalled, 25) << "the tick went on while 10 requests stalled";
    EXPECT_GE(in_flight, 8u) << "the requests are in flight (the server serves 8 at once)";

    // Let the workers finish before the pet they post to goes away.
    int answers = 0;
    for (int i = 0; i < 3000 && answers < 10; ++i) {
        while (pet.pet.q->take())
            ++answers;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(answers, 10);
}
