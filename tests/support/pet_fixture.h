#pragma once

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "app/picture_window.h"
#include "core/tick.h"
#include "pinchlet/pinchlet.h"
#include "fake_clock.h"
#include "fake_desktop.h"
#include "no_network.h"
#include "temp_dir.h"

// A pet on the offscreen platform (screen 1920x1080 unless the platform says otherwise), with a
// fake clock, scripted randomness and a fake desktop. No timers run: tests call the jobs.
class PetTest : public ::testing::Test {
protected:
    static QApplication& app()
    {
        static int argc = 1;
        static char name[] = "pinchlet-test";
        static char* argv[] = {name, nullptr};
        static QApplication* instance = new QApplication(argc, argv);
        return *instance;
    }

    PetTest() { app(); }

    // The whole program: the pet with every behaviour and the tick.
    Pinchlet& root()
    {
        if (!root_) {
            root_ = std::make_unique<Pinchlet>(
                PetServices{clock,
                            rng,
                            borrowed<Desktop>(desktop),
                            beeper,
                            keys,
                            settings,
                            dir / "state.json",
                            http,
                            [] { return std::optional<std::filesystem::path>(); },
                            [this](std::function<void()> work) { workers.push_back(std::move(work)); },
                            false,
                            {},
                            nullptr,
                            keys_pending,
                            check_updates});
            root_->pointer.primary_down = [this] { return primary_down_; };
        }
        return *root_;
    }

    // The pet that every behaviour shares.
    Pet& pet() { return root().pet; }

    // The pet with its nag and wander deadlines out of the way, so that it only does what a test
    // makes it do.
    Pet& still_pet()
    {
        Pet& p = pet();
        root().nags.next_nag = p.next_wander = 1e18;
        return p;
    }

    // Runs n ticks, moving the clock 40 ms before each. With PINCHLET_TEST_SLEEPING_TICK set in
    // the environment, a tick the schedule finds not due is left out, as the running program
    // leaves it out: every test of the tick must give the same either way. Due times fall on the
    // ticks' grid, up to the rounding of clock times far from zero (half a tick absorbs it).
    void ticks(int n)
    {
        static const bool sleeping = std::getenv("PINCHLET_TEST_SLEEPING_TICK") != nullptr;
        for (int i = 0; i < n; ++i) {
            clock.advance(TICK_S);
            if (!sleeping || clock.now() + TICK_S / 2 >= root().next_tick_due())
                root().tick();
        }
    }

    // A mouse event of the primary button delivered to the pet's window, as the system would:
    // `local` in the window, `global` on the screen.
    void mouse(QEvent::Type type, QPoint local, QPoint global, Qt::MouseButtons held = Qt::LeftButton)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(local), QPointF(global), button, held, Qt::NoModifier);
        primary_down_ = held.testFlag(Qt::LeftButton);
        QApplication::sendEvent(pet().root, &event);
    }

    // The colour drawn in a cell of the pet's window (18 cells across, counted from the top of the
    // crown rows), as the user sees it.
    QColor drawn_colour(int cell_col, int cell_row)
    {
        const QImage image = pet().root->grab().toImage();
        return image.pixelColor(cell_col * pet().size.cell() + 1, cell_row * pet().size.cell() + 1);
    }

    FakeClock clock;
    ScriptedRng rng;
    FakeDesktop desktop;
    RecordingBeeper beeper;
    std::shared_ptr<ApiKeys> keys = std::make_shared<ApiKeys>();
    bool keys_pending = false; // set before root(): the key lookup answers later, through the queue
    bool check_updates = true; // set before root(): config.json's "check_updates"
    std::shared_ptr<HttpClient> http = std::make_shared<NoNetwork>(); // set before root() to use another
    AiSettings settings{
        "Sam", "m1", "m2", "http://127.0.0.1:9", "http://127.0.0.1:9", "http://127.0.0.1:9", "http://127.0.0.1:9"};
    TempDir dir;
    std::vector<std::function<void()>> workers;
    std::unique_ptr<Pinchlet> root_;
    bool primary_down_ = false; // as the toolkit saw the primary button last
};
