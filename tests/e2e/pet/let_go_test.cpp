// How a drag ends, driven with the real pointer: a right-click in the middle of it, and a release
// after the pointer was held still.
#include <algorithm>
#include <thread>

#include "pet_process.h"

using namespace std::chrono_literals;

namespace {

constexpr int GROUND_Y = 1080 - 80 - 56; // the pet's top when it stands on the ground line
constexpr int GRIP_X = 36, GRIP_Y = 40;  // where in the pet's window the pointer holds it

void xdotool(const std::vector<std::string>& args)
{
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), args.begin(), args.end());
    xdesk::capture(command);
}

void pointer_to(int x, int y)
{
    xdotool({"mousemove", std::to_string(x), std::to_string(y)});
}

class LetGoTest : public xdesk::XDesktopTest {
protected:
    void SetUp() override
    {
        xdesk::XDesktopTest::SetUp();
        if (IsSkipped())
            return;
        pet.start();
        ASSERT_TRUE(e2e::wait_main_window(30s));
        ASSERT_TRUE(e2e::wait_greeting_over(30s)); // its wave stops any flight
        const auto shown = e2e::main_window();
        ASSERT_TRUE(shown);
        start = *shown;
        ASSERT_EQ(start.rect.y, GROUND_Y);
    }

    // Presses on the pet and carries it by (dx, dy) per step, each step followed by its window
    // before the next is made. False when the window did not follow.
    bool carry(int steps, int dx, int dy)
    {
        const int px = start.rect.x + GRIP_X, py = start.rect.y + GRIP_Y;
        xdotool({"mousemove", std::to_string(px), std::to_string(py), "mousedown", "1"});
        for (int i = 1; i <= steps; ++i) {
            pointer_to(px + dx * i, py + dy * i);
            const int x = start.rect.x + dx * i, y = start.rect.y + dy * i;
            if (!e2e::eventually(20s, [&] {
                    const auto w = e2e::main_window();
                    return w && w->rect.x == x && w->rect.y == y;
                }))
                return false;
        }
        return true;
    }

    e2e::PetProcess pet;
    e2e::Window start;
};

} // namespace

// The menu's grab takes the release of a drag: the drag ends as the menu opens, and the pet falls
// from where it was held and goes on with its life ("Go for a walk" included).
TEST_F(LetGoTest, ARightClickDuringADragLetsThePetGo)
{
    ASSERT_TRUE(carry(5, 0, -40)) << "the pet did not follow the pointer up";
    xdotool({"click", "3"});
    ASSERT_TRUE(e2e::eventually(20s, [] { return e2e::menu_open(); })) << "no menu";
    xdotool({"mouseup", "1"});
    EXPECT_TRUE(e2e::eventually(20s,
                                [] {
                                    const auto w = e2e::main_window();
                                    return w && w->rect.y == GROUND_Y;
                                }))
        << "left in the air at y " << e2e::main_window().value_or(e2e::Window{}).rect.y;
    ASSERT_TRUE(e2e::menu_open()) << "the menu stays open";
    const auto landed = e2e::main_window().value_or(e2e::Window{});

    e2e::MoveWatch watch(landed.id);
    xdotool({"key", "--delay", "60", "Down", "Down", "Down", "Down", "Return"}); // "Go for a walk"
    EXPECT_TRUE(watch.until_placed([&](int x, int y) { return x != landed.rect.x || y != landed.rect.y; }, 30s))
        << "it never moved again";
}

// Carried fast, then held still and let go: no motion comes while the pointer stands still, so the
// release is a drop, straight down, not a throw at the speed of the carry.
//
// The hold is the one pause the test makes, and it is what is tested, not a wait for anything:
// the pet took its last sample of the drag before it moved its window to the last place, which
// the test has seen; the release comes at least 1 s later on the machine's one clock, ten times
// the span the pet looks back over, however busy the machine is.
TEST_F(LetGoTest, HeldStillAndLetGoItDropsStraightDown)
{
    ASSERT_TRUE(carry(5, -72, -40)) << "the pet did not follow the pointer";
    const int held_x = start.rect.x - 72 * 5;
    std::this_thread::sleep_for(1s); // held still
    const auto held = e2e::main_window();
    ASSERT_TRUE(held);
    ASSERT_EQ(held->rect.x, held_x) << "still in the hand";

    e2e::MoveWatch watch(held->id);
    xdotool({"mouseup", "1"});
    std::vector<int> xs;
    ASSERT_TRUE(watch.until_placed(
        [&](int x, int y) {
            xs.push_back(x);
            return y == GROUND_Y;
        },
        20s))
        << "it never reached the ground line";
    const auto sideways = std::find_if(xs.begin(), xs.end(), [&](int x) { return x != held_x; });
    EXPECT_TRUE(sideways == xs.end()) << "thrown sideways, to x " << *sideways << " on its way down";
}
