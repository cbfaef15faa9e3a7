#pragma once

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/http_client.h"
#include "app/pinchlet.h"
#include "fake_clock.h"
#include "fake_desktop.h"
#include "temp_dir.h"

// An HTTP transport that fails every request at once (the AI is not what these tests look at).
class NoNetwork : public HttpClient {
public:
    HttpReply post(const HttpRequest&) override { return {0, "", "no network in this test"}; }
};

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

    Pinchlet& pet()
    {
        if (!pet_)
            pet_ = std::make_unique<Pinchlet>(
                PetServices{clock, rng, desktop, beeper, keys, settings, dir / "state.json",
                            std::make_shared<NoNetwork>(), [] { return std::optional<std::filesystem::path>(); },
                            [this](std::function<void()> work) { workers.push_back(std::move(work)); }, false});
        return *pet_;
    }

    // The pet with its nag and wander deadlines out of the way, so that it only does what a test
    // makes it do.
    Pinchlet& still_pet()
    {
        Pinchlet& p = pet();
        p.next_nag = p.next_wander = 1e18;
        return p;
    }

    // Runs n ticks, moving the clock 40 ms before each.
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            clock.advance(0.04);
            pet().tick();
        }
    }

    FakeClock clock;
    ScriptedRng rng;
    FakeDesktop desktop;
    RecordingBeeper beeper;
    std::shared_ptr<ApiKeys> keys = std::make_shared<ApiKeys>();
    AiSettings settings{
        "Sam", "m1", "m2", "http://127.0.0.1:9", "http://127.0.0.1:9", "http://127.0.0.1:9", "http://127.0.0.1:9"};
    TempDir dir;
    std::vector<std::function<void()>> workers;
    std::unique_ptr<Pinchlet> pet_;
};
