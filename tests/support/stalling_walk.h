#pragma once

// A pet walking on the real HTTP client whose AI provider (a local one) holds every answer back
// until it is released: the tick's test and its benchmark while AI requests stall. The caller
// runs the Qt application.
#include <memory>
#include <optional>
#include <string>

#include "ai/brain.h"
#include "fake_desktop.h"
#include "fake_provider.h"
#include "pinchlet/pinchlet.h"
#include "platform/http_client.h"
#include "temp_dir.h"

struct StallingWalk {
    // `timeout_s`: how long a request waits for the provider before it gives up.
    explicit StallingWalk(double timeout_s)
    {
        provider.answer("/api/v1/chat/completions", {200, R"({"choices":[{"message":{"content":"late"}}]})", true});
        keys->set_all({"sk-or-stall", "", ""});
        const std::string url = provider.url();
        AiSettings settings{"Sam", "m", "m", url, url, url, url, timeout_s};
        root = std::make_unique<Pinchlet>(
            PetServices{clock, rng, borrowed<Desktop>(desktop), beeper, keys, settings, dir / "state.json",
                        make_http_client(), [] { return std::optional<std::filesystem::path>(); }, start_detached});
        Pet& pet = root->pet;
        pet.support = Support::ground();
        pet.x = 0;
        pet.target_x = pet.monitor().width - pet.size.width();
        pet.state = PetState::walking;
    }

    FakeProvider provider;
    std::shared_ptr<ApiKeys> keys = std::make_shared<ApiKeys>();
    SystemClock clock;
    StdRng rng;
    FakeDesktop desktop;
    RecordingBeeper beeper;
    TempDir dir;
    std::unique_ptr<Pinchlet> root;
};
