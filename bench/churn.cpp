// Many commit celebrations and speech bubbles in a row on the real X display: the pet's memory
// stays flat and no window is left behind.
//   churn [celebrations] [bubbles]     (defaults 1000 and 10000)
// The pet runs on a fake clock that each tick moves by 40 ms, so that every burst of confetti
// lands without waiting for it. After a warm-up (a tenth of each) it prints
//   "rss_before_kB rss_after_kB x_windows_before x_windows_after widgets_before widgets_after seconds"
// where the X windows are the children of the root window (every window of the pet is one).
#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/bubble.h"
#include "bench_pet.h"
#include "platform/window_look.h"

namespace {

long rss_kb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

// The children of the root window, as xwininfo lists them.
unsigned root_children()
{
    FILE* list = popen("xwininfo -root -children", "r");
    if (!list)
        return 0;
    unsigned count = 0;
    char line[512];
    while (std::fgets(line, sizeof line, list))
        count += std::string(line).find("     0x") == 0;
    pclose(list);
    return count;
}

void settle()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

void celebrations(BenchPet& b, int n)
{
    for (int i = 0; i < n; ++i) {
        b.root.commit_tracker.celebrate();
        while (!b.root.commit_tracker.confetti.empty()) {
            b.tick();
            QApplication::processEvents();
        }
        b.pet.state = PetState::idle;
        if (b.pet.bubble)
            b.pet.close_bubble();
        settle();
    }
}

void bubbles(BenchPet& b, int n)
{
    for (int i = 0; i < n; ++i) {
        b.pet.say("Bubble number " + std::to_string(i) + " 🦀");
        QApplication::processEvents();
        b.pet.close_bubble();
        settle();
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int n_celebrations = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int n_bubbles = argc > 2 ? std::atoi(argv[2]) : 10000;
    prepare_toolkit();
    QApplication app(argc, argv);
    init_window_shaping();
    {
        BenchPet b;
        celebrations(b, n_celebrations / 10);
        bubbles(b, n_bubbles / 10);
        const long rss0 = rss_kb();
        const unsigned windows0 = root_children();
        const auto widgets0 = QApplication::allWidgets().size();
        QElapsedTimer took;
        took.start();
        celebrations(b, n_celebrations);
        bubbles(b, n_bubbles);
        std::printf("%ld %ld %u %u %lld %lld %.1f\n", rss0, rss_kb(), windows0, root_children(),
                    static_cast<long long>(widgets0), static_cast<long long>(QApplication::allWidgets().size()),
                    static_cast<double>(took.elapsed()) / 1000);
        std::filesystem::remove(b.state_file);
    }
    return 0;
}
