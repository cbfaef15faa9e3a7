// The clipboard judge's poll on the real X display: once a copy has been read, polls of the
// unchanged clipboard send nothing to the X server (the reader's own count of requests that
// waited for an answer) and cost the GUI thread next to nothing.
//   clipboard_trips [polls]     (default 1000)
// Prints "round_trips_for_the_copy round_trips_for_the_polls us_per_poll".
#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

#include "bench_pet.h"
#include "platform/window_look.h"

int main(int argc, char** argv)
{
    const int polls = argc > 1 ? std::atoi(argv[1]) : 1000;
    prepare_toolkit();
    QApplication app(argc, argv);
    BenchPet b;
    ClipboardJudge& judge = b.root.clipboard;
    const long long at_start = judge.reader().round_trips();
    if (std::system("printf 'bench copy' | xclip -selection clipboard >/dev/null 2>&1") != 0) {
        std::fprintf(stderr, "clipboard_trips: xclip failed\n");
        return 1;
    }
    QElapsedTimer waited;
    waited.start();
    while (judge.clip_last != "bench copy" && waited.elapsed() < 10'000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        judge._poll_clipboard();
    }
    if (judge.clip_last != "bench copy") {
        std::fprintf(stderr, "clipboard_trips: the copy was not read\n");
        return 1;
    }
    const long long after_copy = judge.reader().round_trips();
    QElapsedTimer took;
    qint64 in_polls = 0;
    for (int i = 0; i < polls; ++i) {
        QApplication::processEvents();
        took.start();
        judge._poll_clipboard();
        in_polls += took.nsecsElapsed();
    }
    std::printf("%lld %lld %.3f\n", after_copy - at_start, judge.reader().round_trips() - after_copy,
                static_cast<double>(in_polls) / 1000 / polls);
    std::filesystem::remove(b.state_file);
    return 0;
}
