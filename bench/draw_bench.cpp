// Repainting the pet's picture: a changed sprite (painted into the window's image, the shape
// set on X11, then the paint event delivered), and a draw of the picture already shown, which
// must cost next to nothing. On the offscreen platform by default; run it with
// QT_QPA_PLATFORM=xcb on an X display to include the X server round trips of the shape.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include "bench_pet.h"
#include "platform/window_look.h"

namespace {

BenchPet& rig()
{
    static BenchPet* instance = [] {
        if (QGuiApplication::platformName() == "xcb")
            init_window_shaping();
        return new BenchPet;
    }();
    return *instance;
}

// draw() alone: the image painted cell by cell and the shape set; the window's paint is queued.
void BM_DrawChanged(benchmark::State& state)
{
    Pet& pet = rig().pet;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        pet.draw(flip ? WALK1 : WALK2);
    }
    QCoreApplication::processEvents();
}

// draw() and the event loop's turn that paints the window and flushes it to the screen.
void BM_DrawChangedAndPaint(benchmark::State& state)
{
    Pet& pet = rig().pet;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        pet.draw(flip ? WALK1 : WALK2);
        QCoreApplication::processEvents();
    }
}

// The same picture again: draw() compares its key and returns.
void BM_DrawSame(benchmark::State& state)
{
    Pet& pet = rig().pet;
    pet.draw(IDLE);
    for (auto _ : state)
        pet.draw(IDLE);
}

BENCHMARK(BM_DrawChanged);
BENCHMARK(BM_DrawChangedAndPaint);
BENCHMARK(BM_DrawSame);

} // namespace
