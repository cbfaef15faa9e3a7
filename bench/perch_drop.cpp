// How soon a still pet standing on a window's top sees that window go: the running pet with the
// real desktop, perched on an xterm's top and left still for longer than its once-a-second look;
// then the xterm is moved away, minimised or closed (in turn) and the time until the pet sets off
// is taken, with the pet's ticks in between.
//   perch_drop [rounds]      (default 5 of each kind; under scripts/with-desktop.sh)
// Prints, for each kind, "KIND median_ms max_ms max_ticks" over the rounds, where the time runs
// from the window manager's command returning to the pet's first move.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/bubble.h"
#include "bench_pet.h"
#include "pinchlet/pinchlet.h"
#include "platform/window_look.h"

namespace {

// Lets the program run until `done` holds or `seconds` have gone; reports whether it holds.
bool run_until(const std::function<bool()>& done, double seconds)
{
    QElapsedTimer waited;
    waited.start();
    QTimer look; // the wait returns at least this often to look at the deadline
    look.start(50);
    while (!done()) {
        if (waited.elapsed() > seconds * 1000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void run(const std::string& command)
{
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "perch_drop: failed: %s\n", command.c_str());
}

std::string xterm_pid_file()
{
    return (std::filesystem::temp_directory_path() / ("perch_drop-" + std::to_string(::getpid()) + ".pid")).string();
}

// The top of the one xterm there is, once the pet's desktop lists it.
std::optional<Platform> xterm_top(Pet& pet)
{
    for (const Platform& p : pet.platforms(true))
        if (p.top > 300 && p.top < 500)
            return p;
    return std::nullopt;
}

void perch(Pet& pet, const Platform& top)
{
    pet.support = Support::on(top);
    pet.x = (top.left + top.right) / 2 - pet.size.width() / 2;
    pet.y = top.top - pet.size.height();
    pet.state = PetState::idle;
    pet.place();
}

struct Drop {
    double ms = 0;
    long long ticks = 0;
};

// One round: an xterm, the pet on it, still; the change; the pet's setting off.
std::optional<Drop> one_round(Pinchlet& root, const std::string& kind, int round)
{
    Pet& pet = root.pet;
    const std::string title = "bench-drop-" + std::to_string(::getpid()) + "-" + std::to_string(round);
    const std::string kill_xterm = "kill $(cat " + xterm_pid_file() + ") 2>/dev/null";
    run("xterm -T " + title + " -geometry 60x6+600+400 -e sleep 600 & echo $! > " + xterm_pid_file());
    std::optional<Platform> top;
    if (!run_until([&] { return (top = xterm_top(pet)).has_value(); }, 30)) {
        std::fprintf(stderr, "perch_drop: the xterm's top was not seen\n");
        return std::nullopt;
    }
    perch(pet, *top);
    root.wake();
    // Still for longer than the once-a-second look, so the reaction is the change's alone.
    QElapsedTimer still;
    still.start();
    run_until([&] { return still.elapsed() > 1500; }, 5);
    if (!pet.support.is_platform() || pet.state != PetState::idle) {
        std::fprintf(stderr, "perch_drop: the pet left its perch by itself\n");
        return std::nullopt;
    }
    const double perched_y = pet.y;

    if (kind == "moved")
        run("wmctrl -r " + title + " -e 0,100,100,-1,-1");
    else if (kind == "minimised")
        run("xdotool search --name " + title + " windowminimize");
    else
        run(kill_xterm);
    QElapsedTimer took;
    took.start();
    const long long ticks0 = pet.anim_count;
    if (!run_until([&] { return pet.y != perched_y; }, 30)) {
        std::fprintf(stderr, "perch_drop: the pet stayed at y %g, state %d\n", pet.y, static_cast<int>(pet.state));
        return std::nullopt;
    }
    Drop drop{static_cast<double>(took.nsecsElapsed()) / 1e6, pet.anim_count - ticks0};
    run(kill_xterm + " || true");
    run_until([&] { return !xterm_top(pet) && pet.state == PetState::idle && !pet.support.is_platform(); }, 30);
    return drop;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    prepare_toolkit();
    QApplication app(argc, argv);
    init_window_shaping();
    SystemClock clock;
    StdRng rng;
    NullBeeper beeper;
    const auto state_file =
        std::filesystem::temp_directory_path() / ("pinchlet-perch-drop-" + std::to_string(::getpid()) + ".json");
    Pinchlet root(PetServices{clock, rng, make_desktop(), beeper, std::make_shared<ApiKeys>(),
                              AiSettings{"Bench", "", "", "", "", "", ""}, state_file, std::make_shared<NoNetwork>(),
                              [] { return std::optional<std::filesystem::path>(); }, [](std::function<void()>) {}});
    root.nags.next_nag = root.mood.last_decay = root.pet.next_wander = 1e18;
    // The greeting, ended at once: its wave would take the pet off its first perch.
    run_until([&] { return root.pet.bubble != nullptr; }, 30);
    root.pet.close_bubble();
    root.pet.state = PetState::idle;

    int status = 0;
    for (const std::string kind : {"moved", "minimised", "closed"}) {
        std::vector<double> ms;
        long long max_ticks = 0;
        for (int i = 0; i < rounds; ++i) {
            const auto drop = one_round(root, kind, i);
            if (!drop) {
                std::fprintf(stderr, "perch_drop: %s round %d did not go as set up\n", kind.c_str(), i);
                status = 1;
                continue;
            }
            ms.push_back(drop->ms);
            max_ticks = std::max(max_ticks, drop->ticks);
        }
        if (ms.empty())
            continue;
        std::sort(ms.begin(), ms.end());
        std::printf("%s %.1f %.1f %lld\n", kind.c_str(), ms[ms.size() / 2], ms.back(), max_ticks);
    }
    std::error_code ec;
    std::filesystem::remove(state_file, ec);
    std::filesystem::remove(xterm_pid_file(), ec);
    return status;
}
