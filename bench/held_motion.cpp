// The running pet held in one kind of motion on the real X display, with its real timers, desktop
// queries and windows, for a fixed time: what walking or gliding costs the pet's process and the
// X server, without waiting for the pet to choose to move.
//   held_motion walk|talk|critters|confetti|glide|idle|perch|hidden|nap [seconds]
// "talk" walks with a speech bubble open all the time, which follows the pet; "critters" walks
// with the four babies and Shelly roaming; "confetti" stands with a burst of confetti always in
// flight (a new commit celebration as the last one lands); "perch" stands still on the window
// top titled "bench-perch" (see many_windows.cpp), "idle" on the ground, "hidden" on the ground
// while a fullscreen window has the screen with its wander due (the harness makes one and focuses
// it first; the run fails unless the pet has left the screen), "nap" asleep in its corner under
// the Z's; a still pet that leaves its pose (a greeting, a reminder) is set in it again. The pet's
// state and the companion's files go to a folder of the run's own.
// Prints "pet_cpu% x_cpu% x_alone% ticks wakeups/s tick_p99_ms tick_cpu_p99_ms all_wakeups/s
// peak_rss_mb" where x_alone% is the X server over a window of up to five seconds before the
// pet's window existed, wakeups/s counts the main thread's voluntary context switches,
// all_wakeups/s those of all its threads, tick_* are the 99th percentiles of the wall time and of
// the GUI thread's CPU time of one event of the tick's timer, and peak_rss_mb the process's
// VmHWM at the end. Run under scripts/with-desktop.sh.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "pinchlet/pinchlet.h"
#include "app/bubble.h"
#include "bench_pet.h"
#include "x_server_cpu.h"
#include "platform/window_look.h"

namespace {

using Seconds = std::chrono::duration<double>;

double own_cpu_seconds()
{
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    auto secs = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return secs(use.ru_utime) + secs(use.ru_stime);
}

// The first number after `field` in /proc/self/status (of the main thread), or 0.
long status_field(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + field.size());
    return 0;
}

long main_thread_wakeups()
{
    return status_field("voluntary_ctxt_switches:");
}

// The voluntary context switches of all threads, ended ones included.
long all_threads_wakeups()
{
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return use.ru_nvcsw;
}

qint64 thread_cpu_ns()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<qint64>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Times the handling of every timer event, by the timer it came from (the tick's timer is the
// one that fires most): wall time, and the GUI thread's CPU time, which the machine's other load
// does not stretch.
class TimedApp : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        if (event->type() != QEvent::Timer)
            return QApplication::notify(receiver, event);
        if (!measuring) {
            const bool done = QApplication::notify(receiver, event);
            if (after_timer)
                after_timer();
            return done;
        }
        QElapsedTimer took;
        took.start();
        const qint64 cpu0 = thread_cpu_ns();
        const bool done = QApplication::notify(receiver, event);
        auto& t = times[receiver];
        t.wall.push_back(took.nsecsElapsed());
        t.cpu.push_back(thread_cpu_ns() - cpu0);
        if (after_timer)
            after_timer();
        return done;
    }
    // The 99th percentiles of the most frequent timer's events, in milliseconds: wall and CPU.
    std::pair<double, double> busiest_p99_ms()
    {
        Took* busiest = nullptr;
        for (auto& [timer, took] : times)
            if (!busiest || took.wall.size() > busiest->wall.size())
                busiest = &took;
        if (!busiest || busiest->wall.empty())
            return {0, 0};
        return {p99_ms(busiest->wall), p99_ms(busiest->cpu)};
    }
    bool measuring = false;
    std::function<void()> after_timer; // run after each timer event, measured or not

private:
    struct Took {
        std::vector<qint64> wall, cpu;
    };
    static double p99_ms(std::vector<qint64>& ns)
    {
        const auto at = ns.begin() + static_cast<long>(ns.size() * 99 / 100);
        std::nth_element(ns.begin(), at, ns.end());
        return static_cast<double>(*at) / 1e6;
    }
    std::unordered_map<QObject*, Took> times;
};

// Sets the pet on the window top of the window the harness opened for it.
void perch(Pet& pet)
{
    const auto& tops = pet.platforms(true);
    const auto it = std::find_if(tops.begin(), tops.end(), [](const Platform& p) { return p.top == 400; });
    if (it == tops.end())
        return;
    pet.support = Support::on(*it);
    pet.x = (it->left + it->right) / 2 - pet.size.width() / 2;
    pet.y = it->top - pet.size.height();
    pet.state = PetState::idle;
    pet.place();
}

// Keeps the pet in the chosen motion: whenever it has arrived, it sets off again across the
// screen.
void hold(Pinchlet& root, const std::string& mode)
{
    Pet& pet = root.pet;
    root.nags.next_nag = root.mood.last_decay = pet.next_wander = 1e18;
    // A hidden pet has its wander due, as a pet left to itself soon has: it sets off once it is
    // back.
    if (mode == "hidden")
        pet.next_wander = pet.now();
    if (pet.bubble && mode != "talk")
        pet.close_bubble();
    if (mode == "talk" && !pet.bubble)
        pet.say("Walking and talking: this bubble follows me wherever I go! 🦀");
    if (mode == "critters") {
        root.critters._start_intervention(); // no-ops while they are out
        if (!root.critters.friend_)
            root.critters.summon_friend();
    }
    if (mode == "confetti") {
        pet.state = PetState::idle;
        if (root.commit_tracker.confetti.empty())
            root.commit_tracker.celebrate();
        if (pet.bubble)
            pet.close_bubble();
    }
    if ((mode == "walk" || mode == "talk" || mode == "critters") && pet.state != PetState::walking) {
        pet.support = Support::ground();
        pet.target_x = pet.x < pet.monitor().width / 2 ? pet.monitor().width - pet.size.width() - 10 : 10;
        pet.state = PetState::walking;
    } else if (mode == "glide" && pet.state != PetState::gliding) {
        const bool left = pet.x > pet.monitor().width / 2;
        pet.glide(left ? 10 : pet.monitor().width - pet.size.width() - 10,
                  left ? 100 : pet.monitor().ground() - pet.size.height(), [&pet] { pet._landed(); });
    } else if (mode == "idle" || mode == "hidden") {
        pet.state = PetState::idle; // ends the greeting's wave
    } else if (mode == "nap" && pet.state != PetState::napping) {
        // In its corner at once, as the walk there would have left it.
        const Monitor& on = pet.monitor();
        pet.x = on.left + 6;
        pet.y = on.ground() - pet.size.height();
        pet.place();
        root.nap._tucked_in();
    } else if (mode == "perch" && !(pet.support.is_platform() && pet.state == PetState::idle)) {
        perch(pet);
    }
    root.wake();
}

// Whether a still pet has left the pose it was set in: a greeting of a new part of the day, a
// reminder or a remark of the watcher makes it wave and then set off.
bool left_still(const Pet& pet, const std::string& mode)
{
    if (mode == "nap")
        return pet.state != PetState::napping;
    if (pet.state != PetState::idle || pet.bubble)
        return true;
    return mode == "perch" && !pet.support.is_platform();
}

// A folder of the run's own for the pet's state and the companion's file beside it, so that runs
// side by side share nothing; removed with everything in it at the end.
std::filesystem::path own_folder()
{
    std::string name = (std::filesystem::temp_directory_path() / "pinchlet-held-XXXXXX").string();
    if (!::mkdtemp(name.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return name;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "walk";
    const double seconds = argc > 2 ? std::atof(argv[2]) : 20;
    const bool still = mode == "idle" || mode == "perch" || mode == "hidden" || mode == "nap";
    if (!still && mode != "walk" && mode != "talk" && mode != "critters" && mode != "confetti" && mode != "glide") {
        std::fprintf(stderr, "usage: held_motion walk|talk|critters|confetti|glide|idle|perch|hidden|nap [seconds]\n");
        return 64;
    }
    prepare_toolkit();
    TimedApp app(argc, argv);

    const double alone_seconds = std::min(seconds, 5.0);
    const double x_before = x_server_cpu_seconds();
    std::this_thread::sleep_for(Seconds(alone_seconds));
    const double x_alone = x_server_cpu_seconds() - x_before;

    init_window_shaping();
    SystemClock clock;
    StdRng rng;
    NullBeeper beeper;
    const std::filesystem::path folder = own_folder();
    const auto state_file = folder / "pinchlet_state.json";
    Pinchlet root(PetServices{clock, rng, make_desktop(), beeper, std::make_shared<ApiKeys>(),
                              AiSettings{"Bench", "", "", "", "", "", ""}, state_file, std::make_shared<NoNetwork>(),
                              [] { return std::optional<std::filesystem::path>(); }, [](std::function<void()>) {}});

    // A moving pet is set off again once a second. A still one is set again only when it has
    // left its pose, as seen after any of its own timers fired, so that nothing but the pet wakes
    // the program.
    QTimer holder;
    QObject::connect(&holder, &QTimer::timeout, [&] { hold(root, mode); });
    if (!still)
        holder.start(mode == "confetti" ? 100 : 1000);
    bool holding_still = false;
    if (still)
        app.after_timer = [&] {
            if (holding_still && left_still(root.pet, mode))
                hold(root, mode);
        };

    long long ticks_before = 0;
    long wakeups_before = 0;
    long all_wakeups_before = 0;
    double cpu0 = 0, x0 = 0;
    // A still pet is set in its pose at the start of the warm-up and held there from then on
    // (the greeting's wave is undone at once), so that what setting it costs (a bubble closed,
    // the Z window made and shown, with the round trips and events of a new window) falls in the
    // warm-up, as the making of the pet's own window does.
    if (still)
        QTimer::singleShot(0, [&] {
            hold(root, mode);
            holding_still = true;
        });
    // A warm-up of two seconds (the greeting, the first shape, fonts), then the measured window.
    QTimer::singleShot(2000, [&] {
        hold(root, mode);
        if (mode == "hidden" && !root.pet.fullscreen.away()) {
            std::fprintf(stderr, "held_motion hidden: no fullscreen window in front has the pet's screen\n");
            std::_Exit(1);
        }
        cpu0 = own_cpu_seconds();
        x0 = x_server_cpu_seconds();
        ticks_before = root.pet.anim_count;
        wakeups_before = main_thread_wakeups();
        all_wakeups_before = all_threads_wakeups();
        app.measuring = true;
    });
    QTimer::singleShot(static_cast<int>(2000 + seconds * 1000), [&] {
        const double pet_cpu = own_cpu_seconds() - cpu0;
        const double x_cpu = x_server_cpu_seconds() - x0;
        const auto [p99_wall, p99_cpu] = app.busiest_p99_ms();
        std::printf("%.3f %.3f %.3f %lld %.2f %.3f %.3f %.2f %.1f\n", 100 * pet_cpu / seconds, 100 * x_cpu / seconds,
                    100 * x_alone / alone_seconds, root.pet.anim_count - ticks_before,
                    static_cast<double>(main_thread_wakeups() - wakeups_before) / seconds, p99_wall, p99_cpu,
                    static_cast<double>(all_threads_wakeups() - all_wakeups_before) / seconds,
                    static_cast<double>(status_field("VmHWM:")) / 1024);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        std::fflush(stdout);
        std::_Exit(0);
    });
    return app.exec();
}
