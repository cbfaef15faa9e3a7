// The companion link seen from outside: the pet's file, the companion's line in a bubble, and
// the companion missed aloud once when its file goes.
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "pet_process.h"

using namespace std::chrono_literals;

namespace {

double unix_now()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Written as a well-behaved companion does: to a temporary file renamed over the old one.
void write_atomically(const std::filesystem::path& file, const std::string& text)
{
    const auto temp = file.string() + ".part";
    std::ofstream(temp) << text;
    std::filesystem::rename(temp, file);
}

nlohmann::json read_json(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

// The pet's windows other than the crab itself: its bubbles.
std::size_t bubbles()
{
    std::size_t n = 0;
    for (const auto& w : e2e::pet_windows())
        n += !(w.rect.width == 72 && w.rect.height == 56);
    return n;
}

} // namespace

class CompanionTest : public xdesk::XDesktopTest { };

TEST_F(CompanionTest, ExchangesFilesWithTheCompanion)
{
    e2e::PetProcess pet;
    pet.start();
    ASSERT_TRUE(e2e::wait_main_window(30s));
    const auto mine = pet.dir().path() / "couple_pinchlet.json";
    const auto hers = pet.dir().path() / "couple_bimsy.json";

    // Its own file: the real window's place and a state, rewritten every 1.5 s.
    bool matches = false;
    double first_ts = 0;
    EXPECT_TRUE(e2e::eventually(12s, [&] {
        const auto doc = read_json(mine);
        const auto win = e2e::main_window();
        if (doc.is_discarded() || !doc.contains("ts") || !win)
            return false;
        if (first_ts == 0)
            first_ts = doc["ts"].get<double>();
        matches =
            matches || (doc["pos"] == nlohmann::json::array({win->rect.x, win->rect.y}) && doc["state"].is_string());
        return matches && doc["ts"].get<double>() > first_ts;
    })) << "couple_pinchlet.json is rewritten with the window's place";

    // The companion's fresh line is taken and shown.
    ASSERT_TRUE(e2e::eventually(8s, [] { return bubbles() == 0; })) << "the greeting has closed";
    const double now = unix_now();
    write_atomically(
        hers,
        nlohmann::json{{"ts", now}, {"say", {{"id", 7}, {"text", "Hello from the companion"}, {"at", now}}}}.dump());
    EXPECT_TRUE(e2e::eventually(4s, [&] {
        const auto doc = read_json(mine);
        return !doc.is_discarded() && doc.value("said", 0) == 7;
    }));
    EXPECT_TRUE(e2e::eventually(2s, [] { return bubbles() == 1; })) << "the line shows in a bubble";

    // Gone: missed once.
    ASSERT_TRUE(e2e::eventually(8s, [] { return bubbles() == 0; }));
    std::filesystem::remove(hers);
    EXPECT_TRUE(e2e::eventually(4s, [] { return bubbles() == 1; })) << "the pet misses the companion";
    ASSERT_TRUE(e2e::eventually(8s, [] { return bubbles() == 0; }));
    std::this_thread::sleep_for(4s);
    EXPECT_EQ(bubbles(), 0u) << "only once";
}
