// The walking pet's tick while ten AI requests stall (a provider that holds every answer back):
// the gaps between ticks as the GUI thread sees them, first with no request, then with the ten in
// flight. Prints the count, p50, p99 and longest gap in milliseconds for each phase. The tick
// is 40 ms; on a busy machine the gaps include the waits for a core.
//
//     ai_stall_tick [seconds]      (each phase; default 5)
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "stalling_walk.h"

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    QApplication app(argc, argv);

    StallingWalk walk(10.0 + 2 * seconds);
    FakeProvider& provider = walk.provider;
    Pinchlet& pet = *walk.root;

    std::vector<double> alone, stalled;
    std::vector<double>* into = &alone;
    QElapsedTimer watch;
    watch.start();
    long long last_count = pet.pet.anim_count;
    qint64 last_change = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (pet.pet.anim_count == last_count)
            return;
        const qint64 now = watch.nsecsElapsed();
        if (last_change)
            into->push_back(static_cast<double>(now - last_change) / 1e6);
        last_change = now;
        last_count = pet.pet.anim_count;
    });
    probe.start(1);
    QTimer::singleShot(static_cast<int>(seconds * 1000), &app, [&] {
        into = &stalled;
        for (int i = 0; i < 10; ++i)
            pet.brain.roast_now();
    });
    QTimer::singleShot(static_cast<int>(seconds * 2000), &app, [&] { app.quit(); });
    app.exec();
    const std::size_t in_flight = provider.requests().size();
    provider.release();
    for (int i = 0; i < 3000 && pet.pet.q->take(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    std::printf("phase   ticks p50_ms p99_ms max_ms\n");
    for (auto [name, gaps] : {std::pair{"alone", &alone}, std::pair{"stalled", &stalled}}) {
        std::sort(gaps->begin(), gaps->end());
        const auto at = [&](double q) {
            return gaps->empty() ? 0.0
                                 : (*gaps)[std::min(gaps->size() - 1, static_cast<std::size_t>(q * gaps->size()))];
        };
        std::printf("%-7s %5zu %6.1f %6.1f %6.1f\n", name, gaps->size(), at(0.5), at(0.99),
                    gaps->empty() ? 0.0 : gaps->back());
    }
    std::printf("requests in flight at the end: %zu\n", in_flight);
    return in_flight >= 8 ? 0 : 1;
}
