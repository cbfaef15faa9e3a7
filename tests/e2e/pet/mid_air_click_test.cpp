// A click on the pet while it is in the air (here: let go high above the ground and clicked at
// once, before it has fallen out from under the pointer): it waves, falls meanwhile and ends on
// the ground, never standing or walking in the air.
#include <thread>

#include "pet_process.h"

using namespace std::chrono_literals;

namespace {

constexpr int GROUND_Y = 1080 - 80 - 56; // the pet's top when it stands on the ground line

void xdotool(const std::vector<std::string>& args)
{
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), args.begin(), args.end());
    xdesk::capture(command);
}

} // namespace

class MidAirClickTest : public xdesk::XDesktopTest { };

TEST_F(MidAirClickTest, ClickedInTheAirItFallsWhileWavingAndStandsOnTheGround)
{
    e2e::PetProcess pet;
    pet.start();
    ASSERT_TRUE(e2e::wait_greeting_over(30s)); // its wave stops any flight
    const auto shown = e2e::main_window();
    ASSERT_TRUE(shown);
    const e2e::Window start = *shown;
    ASSERT_EQ(start.rect.y, GROUND_Y);
    // Lifted 300 px, slowly enough (120 px/s) to be let go rather than thrown.
    const int px = start.rect.x + 36;
    xdotool({"mousemove", std::to_string(px), std::to_string(start.rect.y + 40), "mousedown", "1"});
    for (int i = 1; i <= 10; ++i) {
        std::this_thread::sleep_for(250ms);
        xdotool({"mousemove", std::to_string(px), std::to_string(start.rect.y + 40 - 30 * i)});
    }
    // Let go and clicked in one go: the pet has not fallen from under the pointer yet.
    xdotool({"mouseup", "1", "click", "1"});

    std::optional<e2e::Window> bubble;
    int y_at_click = 0;
    ASSERT_TRUE(e2e::eventually(20s, [&] {
        for (const auto& w : e2e::pet_windows())
            if (w.id != start.id)
                bubble = w;
        if (auto crab = e2e::main_window())
            y_at_click = crab->rect.y;
        return bubble.has_value();
    })) << "the click made no bubble";
    EXPECT_LT(y_at_click, GROUND_Y - 100) << "clicked in the air";

    // It reaches the ground while it still waves, and from then on it walks only on the ground
    // line (its next wander is due within 12 s of the wave's end): five steps at one height off
    // the ground line would be a walk in the air (a hop changes its height at every step).
    EXPECT_TRUE(e2e::eventually(20s, [] { return e2e::main_window() && e2e::main_window()->rect.y == GROUND_Y; }))
        << "not on the ground line";
    std::optional<xdesk::Rect> last;
    int steps_at_height = 0;
    int walked_at = 0;
    e2e::eventually(13s, [&] {
        const auto w = e2e::main_window();
        if (!w || (last && w->rect == *last))
            return false;
        const bool level = last && w->rect.y == last->y && w->rect.x != last->x;
        steps_at_height = level ? steps_at_height + 1 : 0;
        if (steps_at_height >= 5 && w->rect.y != GROUND_Y)
            walked_at = w->rect.y;
        last = w->rect;
        return false;
    });
    EXPECT_EQ(walked_at, 0) << "walked at height " << walked_at;
}
