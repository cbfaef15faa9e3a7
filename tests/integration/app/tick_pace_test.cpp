#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ai/brain.h"
#include "pinchlet/pinchlet.h"
#include "platform/http_client.h"
#include "fake_desktop.h"
#include "fake_provider.h"
#include "temp_dir.h"

// The AI's requests run on workers: a provider that stalls for 10 s never holds up the tick.
TEST(TickPace, StalledProviderDoesNotSlowTheTick)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "pinchlet-test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

    FakeProvider provider;
    provider.answer("/api/v1/chat/completions", {200, R"({"choices":[{"message":{"content":"late"}}]})", true});
    auto keys = std::make_shared<ApiKeys>();
    keys->set_all({"sk-or-test", "", ""});
    const std::string url = provider.url();

    SystemClock clock;
    StdRng rng;
    FakeDesktop desktop;
    RecordingBeeper beeper;
    TempDir dir;
    AiSettings settings{"Sam", "m", "m", url, url, url, url, 10.0};
    Pinchlet pet(PetServices{clock, rng, borrowed<Desktop>(desktop), beeper, keys, settings, dir / "state.json",
                             make_http_client(), [] { return std::optional<std::filesystem::path>(); },
                             start_detached});
    // A walking pet ticks every 40 ms. Watch the tick counter from the same thread: any wait on
    // the GUI thread shows as a gap.
    pet.pet.support = Support::ground();
    pet.pet.x = 0;
    pet.pet.target_x = pet.pet.sw - SPRITE_W;
    pet.pet.state = PetState::walking;
    QElapsedTimer watch;
    watch.start();
    long long last_count = pet.pet.anim_count;
    qint64 last_change = 0;
    qint64 longest_gap = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (pet.pet.anim_count != last_count) {
            longest_gap = std::max(longest_gap, watch.elapsed() - last_change);
            last_change = watch.elapsed();
            last_count = pet.pet.anim_count;
        }
    });
    probe.start(2);
    // Ten roasts asked for while the tick runs: a request made on the GUI thread would stop it.
    QTimer::singleShot(300, &app, [&] {
        for (int i = 0; i < 10; ++i)
            pet.brain.roast_now();
    });
    QTimer::singleShot(1500, &app, [&] { app.quit(); });
    app.exec();

    EXPECT_GE(pet.pet.anim_count, 30) << "about 25 ticks a second";
    EXPECT_LT(longest_gap, 60) << "the tick kept its pace while 10 requests stalled";
    EXPECT_GE(provider.requests().size(), 8u) << "the requests are in flight (the server serves 8 at once)";

    // Let the workers finish before the pet they post to goes away.
    provider.release();
    int answers = 0;
    for (int i = 0; i < 500 && answers < 10; ++i) {
        while (pet.pet.q->take())
            ++answers;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(answers, 10);
}
