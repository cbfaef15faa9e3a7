// The screen changes size under the running pet (a monitor unplugged, a laptop undocked): on an
// X server whose size can change (Xephyr nested in the test's display), the pet is on the new
// ground line within a second, and on the larger one when the screen grows again.
#include <optional>
#include <string>

#include "core/sprites.h"
#include "pet_process.h"

// After every other header: X11 defines None, Bool, Status and more.
#include <X11/Xlib.h>

using namespace std::chrono_literals;

namespace {

// The pet's main window on a display of the test's choosing.
std::optional<xdesk::Rect> pet_on(Display* d)
{
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::optional<xdesk::Rect> found;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count))
        return found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes a{};
        char* name = nullptr;
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable && a.width == SPRITE_W
            && a.height == SPRITE_H && XFetchName(d, children[i], &name) && name && std::string(name) == "pinchlet-pet")
            found = xdesk::Rect{a.x, a.y, a.width, a.height};
        if (name)
            XFree(name);
    }
    if (children)
        XFree(children);
    return found;
}

} // namespace

class ScreenChangeTest : public xdesk::XDesktopTest { };

TEST_F(ScreenChangeTest, ThePetFollowsTheScreenAsItShrinksAndGrows)
{
    e2e::OwnXServer screen("Xephyr", {"-screen", "1920x1080", "-resizeable"});
    ASSERT_TRUE(screen.ok());
    // A window can go between the listing and the question about it: not a failure.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Display* d = XOpenDisplay(screen.display().c_str());
    ASSERT_NE(d, nullptr);
    e2e::PetProcess pet;
    pet.start("unix:path=/nonexistent", screen.display());
    std::optional<xdesk::Rect> at;
    ASSERT_TRUE(e2e::eventually(5s, [&] { return (at = pet_on(d)).has_value(); }));

    // The pet may be hopping when the screen changes: it is inside the new screen at once and
    // stands on the new ground line when it lands.
    const struct {
        const char* size;
        int width, height;
    } steps[] = {{"1024x768", 1024, 768}, {"1600x1200", 1600, 1200}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.size);
        const int ground_y = step.height - 80 - SPRITE_H;
        xdesk::capture({"xrandr", "-d", screen.display(), "-s", step.size});
        EXPECT_TRUE(e2e::eventually(1s,
                                    [&] {
                                        return (at = pet_on(d)) && at->x >= 0 && at->x + SPRITE_W <= step.width
                                            && at->y >= 0 && at->y <= ground_y;
                                    }))
            << "at " << (at ? at->x : -1) << "," << (at ? at->y : -1);
        EXPECT_TRUE(e2e::eventually(3s, [&] { return (at = pet_on(d)) && at->y == ground_y; }))
            << "at " << (at ? at->x : -1) << "," << (at ? at->y : -1);
    }
    XCloseDisplay(d);
}
