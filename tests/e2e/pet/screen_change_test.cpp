// The screen changes size under the running pet (a monitor unplugged, a laptop undocked): on an
// X server whose size can change (Xephyr nested in the test's display), the pet is on the new
// ground line within a second, and on the larger one when the screen grows again.
#include <optional>
#include <string>

#include "core/crab_size.h"
#include "core/sprites.h"
#include "pet_process.h"

// After every other header: X11 defines None, Bool, Status and more.
#include <X11/Xlib.h>

using namespace std::chrono_literals;

class ScreenChangeTest : public xdesk::XDesktopTest { };

TEST_F(ScreenChangeTest, ThePetFollowsTheScreenAsItShrinksAndGrows)
{
    e2e::OwnXServer screen("Xephyr", {"-screen", "1920x1080", "-resizeable"});
    ASSERT_TRUE(screen.ok());
    e2e::ignore_x_errors();
    Display* d = XOpenDisplay(screen.display().c_str());
    ASSERT_NE(d, nullptr);
    e2e::PetProcess pet;
    pet.start("unix:path=/nonexistent", screen.display());
    std::optional<e2e::Window> at;
    ASSERT_TRUE(e2e::eventually(30s, [&] { return (at = e2e::main_window(d)).has_value(); }));

    // The pet may be hopping when the screen changes: it comes inside the new screen and stands
    // on the new ground line when it lands (deadlines only a fault reaches).
    const struct {
        const char* size;
        int width, height;
    } steps[] = {{"1024x768", 1024, 768}, {"1600x1200", 1600, 1200}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.size);
        const int ground_y = step.height - 80 - CrabSize().height();
        xdesk::capture({"xrandr", "-d", screen.display(), "-s", step.size});
        EXPECT_TRUE(e2e::eventually(20s,
                                    [&] {
                                        return (at = e2e::main_window(d)) && at->rect.x >= 0
                                            && at->rect.x + CrabSize().width() <= step.width && at->rect.y >= 0
                                            && at->rect.y <= ground_y;
                                    }))
            << "at " << (at ? at->rect.x : -1) << "," << (at ? at->rect.y : -1);
        EXPECT_TRUE(e2e::eventually(20s, [&] { return (at = e2e::main_window(d)) && at->rect.y == ground_y; }))
            << "at " << (at ? at->rect.x : -1) << "," << (at ? at->rect.y : -1);
    }
    XCloseDisplay(d);
}
