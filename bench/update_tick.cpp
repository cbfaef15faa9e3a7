// The tick while the update check and 20 MB downloads of the self-update run on workers against
// a local server: prints the tick's p50, p99 and max in microseconds with the workers busy, and
// the same for the pet alone before them. Each tick is timed twice: by the wall clock, which also
// counts the time the system gave the core to someone else, and by the GUI thread's own CPU clock.
//
//     update_tick [seconds]      (each phase; default 10)
#include <QApplication>
#include <QTimer>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <time.h>

#include "bench_pet.h"
#include "platform/http_client.h"
#include "update/self_update.h"
#include "update/windows_swap.h"
#include "zip_builder.h"

namespace {

using Steady = std::chrono::steady_clock;

double thread_cpu_us()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

struct Figures {
    std::size_t ticks = 0;
    double p50 = 0, p99 = 0, max = 0;
};

Figures figures(std::vector<double> us)
{
    if (us.empty())
        return {};
    std::sort(us.begin(), us.end());
    const auto at = [&](double q) { return us[std::min(us.size() - 1, static_cast<std::size_t>(q * us.size()))]; };
    return {us.size(), at(0.50), at(0.99), us.back()};
}

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    QApplication app(argc, argv);

    // The product site: the version document and a 20 MB archive holding the new executable.
    const std::string zip = make_zip({{"Pinchlet.exe", noise(20u << 20)}});
    httplib::Server site;
    site.Get("/version.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"version": "99.0", "notes": "Faster.", "url": "https://example.invalid/"})",
                        "application/json");
    });
    site.Get("/update.zip",
             [&](const httplib::Request&, httplib::Response& res) { res.set_content(zip, "application/zip"); });
    const int port = site.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { site.listen_after_bind(); });
    const std::string url = "http://127.0.0.1:" + std::to_string(port);

    FakeClock clock;
    ScriptedRng rng;
    FakeDesktop desktop;
    NullBeeper beeper;
    const auto state_file =
        std::filesystem::temp_directory_path() / ("pinchlet-update-tick-" + std::to_string(::getpid()));
    Pinchlet root{PetServices{clock, rng, borrowed<Desktop>(desktop), beeper, std::make_shared<ApiKeys>(),
                              AiSettings{"Bench", "m1", "m2", url, url, url, url}, state_file, make_http_client(),
                              [] { return std::optional<std::filesystem::path>(); },
                              [](std::function<void()> work) { std::thread(std::move(work)).detach(); }, false}};
    root.nags.next_nag = root.pet.next_wander = root.mood.last_decay = 1e18;

    struct Timings {
        std::vector<double> wall, cpu;
    } alone, busy;
    Timings* into = &alone;
    std::atomic<bool> downloading{false};
    std::atomic<int> downloads{0}, failures{0};
    std::thread downloader;

    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        clock.advance(TICK_S);
        const auto start = Steady::now();
        const double cpu = thread_cpu_us();
        root.tick();
        into->cpu.push_back(thread_cpu_us() - cpu);
        into->wall.push_back(std::chrono::duration<double, std::micro>(Steady::now() - start).count());
    });
    ticker.start(TICK_MS);

    // Second phase: a manual check (its answer opens the dialog on the GUI thread), and one
    // download after another on a worker of its own.
    QTimer::singleShot(static_cast<int>(seconds * 1000), [&] {
        into = &busy;
        downloading = true;
        root.check_update(true);
        downloader = std::thread([&] {
            const auto http = make_http_client();
            SelfUpdateSettings settings{
                url,
                prepare_windows_swap,
                state_file.parent_path() / "Pinchlet.exe",
                [](const std::filesystem::path&, const std::filesystem::path&) { return std::string(); },
                {}};
            const nlohmann::ordered_json doc = {{"version", "99.0"}, {"win", url + "/update.zip"}};
            while (downloading) {
                const Message m = self_update_message(*http, doc, settings);
                if (m.kind == MessageKind::update_do) {
                    ++downloads;
                    std::filesystem::remove_all(std::filesystem::path(m.text).parent_path());
                } else {
                    ++failures;
                }
            }
        });
    });
    bool dialog_shown = false;
    QTimer::singleShot(static_cast<int>(seconds * 2000), [&] {
        dialog_shown = root.updates._update_open;
        app.quit();
    });
    app.exec();

    downloading = false;
    downloader.join();
    site.stop();
    serving.join();
    std::filesystem::remove(state_file);

    std::printf("phase  clock ticks p50_us p99_us max_us\n");
    for (const auto& [name, t] : {std::pair{"alone", &alone}, std::pair{"update", &busy}})
        for (const auto& [clock_name, us] : {std::pair{"wall", &t->wall}, std::pair{"cpu", &t->cpu}}) {
            const Figures f = figures(*us);
            std::printf("%-6s %-5s %5zu %6.0f %6.0f %6.0f\n", name, clock_name, f.ticks, f.p50, f.p99, f.max);
        }
    std::printf("downloads of 20 MB: %d, failed: %d; update dialog shown: %s\n", downloads.load(), failures.load(),
                dialog_shown ? "yes" : "no");
    return failures == 0 && downloads > 0 && dialog_shown ? 0 : 1;
}
