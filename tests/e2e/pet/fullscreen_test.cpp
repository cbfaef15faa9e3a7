// A fullscreen window in front has the screen to itself: an xterm made fullscreen and focused
// sends every window of the pet off the screen, a line the pet is given meanwhile never shows,
// and the pet is back where it was once the xterm leaves fullscreen.
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "pet_process.h"

using namespace std::chrono_literals;

namespace {

nlohmann::json read_json(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

double unix_now()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The pet's windows that show on the screen (the test display is 1920x1080).
std::vector<e2e::Window> on_screen()
{
    std::vector<e2e::Window> shown;
    for (const auto& w : e2e::pet_windows())
        if (w.rect.x + w.rect.width > 0 && w.rect.y + w.rect.height > 0 && w.rect.x < 1920 && w.rect.y < 1080)
            shown.push_back(w);
    return shown;
}

bool is_crab(const e2e::Window& w)
{
    return w.rect.width == 72 && w.rect.height == 56;
}

} // namespace

class FullscreenTest : public xdesk::XDesktopTest { };

TEST_F(FullscreenTest, AFullscreenXtermInFrontHasTheScreenToItself)
{
    xdesk::XTerm film("film", 300, 200);
    ASSERT_TRUE(film.ok());
    e2e::PetProcess pet;
    pet.start();
    ASSERT_TRUE(e2e::wait_main_window(30s));
    ASSERT_TRUE(e2e::wait_greeting_over(30s));

    film.activate();
    xdesk::capture({"wmctrl", "-r", "film", "-b", "add,fullscreen"});
    EXPECT_TRUE(e2e::eventually(20s, [] { return on_screen().empty(); })) << "the pet stays over the fullscreen xterm";

    // The companion's line comes while the screen is the xterm's: taken, never shown.
    const auto mine = pet.dir().path() / "couple_pinchlet.json";
    const double now = unix_now();
    std::ofstream(pet.dir().path() / "couple_bimsy.json")
        << nlohmann::json{{"ts", now}, {"say", {{"id", 7}, {"text", "Hello from the companion"}, {"at", now}}}}.dump();
    bool shown = false;
    nlohmann::json held_at; // where the pet is held meanwhile, as it tells the companion
    EXPECT_TRUE(e2e::eventually(20s, [&] {
        shown = shown || !on_screen().empty();
        const auto doc = read_json(mine);
        if (doc.is_discarded() || doc.value("said", 0) != 7)
            return false;
        held_at = doc["pos"];
        return true;
    })) << "the companion's line was not taken";
    EXPECT_FALSE(shown) << "a window of the pet showed over the fullscreen xterm";

    xdesk::capture({"wmctrl", "-r", "film", "-b", "remove,fullscreen"});
    std::optional<e2e::Window> back;
    EXPECT_TRUE(e2e::eventually(
        20s,
        [&] {
            return (back = e2e::main_window()) && held_at == nlohmann::json::array({back->rect.x, back->rect.y});
        }))
        << "the pet is not back where it was held: " << held_at.dump();

    // The dropped line does not come later: the next exchanges pass without a bubble.
    double ts = 0;
    bool bubble = false;
    EXPECT_TRUE(e2e::eventually(20s, [&] {
        for (const auto& w : on_screen())
            bubble = bubble || !is_crab(w);
        const auto doc = read_json(mine);
        const double at = doc.is_discarded() ? 0 : doc.value("ts", 0.0);
        if (ts == 0)
            ts = at;
        return at > ts + 2;
    }));
    EXPECT_FALSE(bubble) << "the line dropped while away was shown afterwards";
}
