// The system's clock set back an hour under the running pet (libfaketime, with the monotonic
// clock left alone): it goes on wandering off by itself as before.
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "pet_process.h"
#include "scoped_env.h"

using namespace std::chrono_literals;

namespace {

// libfaketime's library for threaded programs, where the system keeps it.
std::optional<std::filesystem::path> faketime_library()
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib", ec)) {
        const auto lib = entry.path() / "faketime" / "libfaketimeMT.so.1";
        if (std::filesystem::exists(lib, ec))
            return lib;
    }
    return std::nullopt;
}

// What the pet last wrote of itself: its state and the time of writing by its own clock.
struct Published {
    std::string state;
    double ts = 0.0;
};

Published published(const e2e::PetProcess& pet)
{
    std::ifstream in(pet.dir().path() / "couple_pinchlet.json");
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    Published p;
    if (!doc.is_discarded() && doc.is_object() && doc.contains("state") && doc["state"].is_string()
        && doc.contains("ts") && doc["ts"].is_number()) {
        p.state = doc["state"].get<std::string>();
        p.ts = doc["ts"].get<double>();
    }
    return p;
}

double seconds_now()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

} // namespace

class SteppedClockTest : public xdesk::XDesktopTest { };

TEST_F(SteppedClockTest, SetBackAnHourThePetStillWandersOff)
{
    const auto library = faketime_library();
    if (!library)
        GTEST_SKIP() << "libfaketime is not installed";
    TempDir faked;
    faked.write("offset", "+0\n");
    e2e::PetProcess pet;
    {
        // Read again at every look at the clock, so that a new offset is a step.
        ScopedEnv preload("LD_PRELOAD", library->string());
        ScopedEnv file("FAKETIME_TIMESTAMP_FILE", (faked / "offset").string());
        ScopedEnv no_cache("FAKETIME_NO_CACHE", "1");
        ScopedEnv monotonic("DONT_FAKE_MONOTONIC", "1");
        pet.start();
    }
    // Its greeting's wave over, the pet stands and its next wander is planned, 4 to 12 s ahead.
    ASSERT_TRUE(e2e::wait_greeting_over(30s));
    faked.write("offset", "-1h\n");
    ASSERT_TRUE(e2e::eventually(30s, [&] { return published(pet).ts < seconds_now() - 1800; }))
        << "the pet's clock was not set back";
    EXPECT_TRUE(e2e::eventually(60s,
                                [&] {
                                    const std::string s = published(pet).state;
                                    return s == "walking" || s == "air" || s == "gliding";
                                }))
        << "no wander in a minute; last state " << published(pet).state;
}
