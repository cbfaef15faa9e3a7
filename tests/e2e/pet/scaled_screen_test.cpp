// The pet on a 1920x1080 screen of twice the density (960x540 of the toolkit's pixels), as each of
// the usual ways tells the program so: the toolkit's own variables (QT_SCALE_FACTOR,
// QT_SCREEN_SCALE_FACTORS, which KDE sets) and the X resource Xft.dpi (which GNOME and Xfce set).
// Whatever the crab does, its window is where the pet puts it, in device pixels: 144x112, shaped
// at 8 device pixels a cell, on the ground 80 of the toolkit's pixels (160 device pixels) above
// the bottom, or on a window's top edge.

#include "carry.h"
#include "pet_process.h"

#include <fstream>

// After every other header: X11 defines None, Bool, Status and more.
#include <X11/Xlib.h>

using namespace std::chrono_literals;

namespace {

constexpr int RATIO = 2;
constexpr int W = 144, H = 112;          // the crab's window in device pixels
constexpr int GROUND_Y = 1080 - 160 - H; // its top on the ground: 808
constexpr int START_X = 960;

struct Scaling {
    std::string name;
    std::vector<std::pair<std::string, std::string>> env; // set for the pet
    std::string resources;                                // merged into the server's X resources
};

void PrintTo(const Scaling& way, std::ostream* out)
{
    *out << way.name;
}

// The window's shape is made of whole cells of 8 device pixels, and reaches beyond the 72 x 56
// of an unscaled crab.
::testing::AssertionResult shaped_at_8(Display* d, const e2e::Window& window)
{
    const auto rects = e2e::shape_of(d, window.id);
    int right = 0, bottom = 0;
    for (const auto& r : rects) {
        if (r.x % 8 || r.y % 8 || r.width % 8 || r.height % 8)
            return ::testing::AssertionFailure()
                << "a shape rectangle of part cells: " << r.x << "," << r.y << " " << r.width << "x" << r.height;
        right = std::max(right, r.x + r.width);
        bottom = std::max(bottom, r.y + r.height);
    }
    if (rects.empty() || right <= 72 || right > W || bottom <= 56 || bottom > H)
        return ::testing::AssertionFailure()
            << "shape " << right << "x" << bottom << " of " << rects.size() << " rectangles";
    return ::testing::AssertionSuccess();
}

} // namespace

class ScaledScreenTest : public xdesk::XDesktopTest, public ::testing::WithParamInterface<Scaling> { };

TEST_P(ScaledScreenTest, TheCrabStartsWalksAndIsCarriedInDevicePixels)
{
    const Scaling& way = GetParam();
    // Kept between clients, so that the resources merged stay.
    e2e::OwnXServer server("Xvfb", {"-screen", "0", "1920x1080x24", "-noreset"});
    ASSERT_TRUE(server.ok());
    e2e::OwnProgram manager({"openbox", "--sm-disable"}, server.display());
    ASSERT_TRUE(e2e::eventually(60s, [&] {
        return !xdesk::capture({"env", "DISPLAY=" + server.display(), "wmctrl", "-m"}).empty();
    })) << "openbox did not start";
    e2e::PetProcess pet;
    if (!way.resources.empty()) {
        std::ofstream(pet.dir() / "resources") << way.resources;
        xdesk::capture({"xrdb", "-display", server.display(), "-merge", (pet.dir() / "resources").string()});
        ASSERT_NE(xdesk::capture({"xrdb", "-display", server.display(), "-query"}).find("Xft.dpi:\t192"),
                  std::string::npos);
    }
    e2e::ignore_x_errors();
    Display* d = XOpenDisplay(server.display().c_str());
    ASSERT_NE(d, nullptr);
    for (const auto& [name, value] : way.env)
        ::setenv(name.c_str(), value.c_str(), 1);
    pet.start("unix:path=/nonexistent", server.display());
    for (const auto& [name, value] : way.env)
        ::unsetenv(name.c_str());
    std::optional<e2e::Window> at;

    // It starts at the bottom centre, drawn at twice its size.
    ASSERT_TRUE(e2e::eventually(30s, [&] { return (at = e2e::main_window(d, RATIO)).has_value(); }))
        << "no crab of " << W << "x" << H << ": " << e2e::place(e2e::main_window(d));
    EXPECT_EQ(at->rect, (xdesk::Rect{START_X, GROUND_Y, W, H}));
    EXPECT_TRUE(shaped_at_8(d, *at));

    // It sets off on its own (a walk, or a hop) and is on the ground again somewhere else.
    EXPECT_TRUE(e2e::eventually(120s, [&] {
        return (at = e2e::main_window(d, RATIO)) && at->rect.y == GROUND_Y && at->rect.x != START_X;
    })) << e2e::place(at);
    if (at) {
        EXPECT_GE(at->rect.x, 0);
        EXPECT_LE(at->rect.x, 1920 - W);
        EXPECT_TRUE(shaped_at_8(d, *at));
    }

    // A terminal comes below 1500,300. Carried by its middle to 1500,300, the crab hangs there
    // under the pointer, and let go, it drops straight onto the terminal's top.
    e2e::OwnProgram floor({"xterm", "-T", "floor", "-geometry", "100x10+1200+600"}, server.display());
    int floor_top = 0;
    ASSERT_TRUE(e2e::eventually(60s, [&] { return (floor_top = e2e::frame_top(d, server.display(), "floor")) > 300; }));
    ASSERT_TRUE(e2e::carry(server.display(), d, 1500, 300, RATIO)) << e2e::place(e2e::main_window(d, RATIO));
    at = e2e::main_window(d, RATIO);
    ASSERT_TRUE(at);
    const int dropped_x = at->rect.x;
    EXPECT_TRUE(at->rect.x <= 1500 && 1500 < at->rect.x + W && at->rect.y <= 300 && 300 < at->rect.y + H)
        << "under the pointer: " << e2e::place(at);
    EXPECT_TRUE(e2e::eventually(30s, [&] { return (at = e2e::main_window(d, RATIO)) && at->rect.y == floor_top - H; }))
        << e2e::place(at) << ", the terminal's top at " << floor_top;
    if (at) {
        EXPECT_EQ(at->rect.x, dropped_x) << "a drop, straight down";
        EXPECT_TRUE(shaped_at_8(d, *at));
    }
    EXPECT_TRUE(pet.running());
    XCloseDisplay(d);
}

INSTANTIATE_TEST_SUITE_P(Ways, ScaledScreenTest,
                         ::testing::Values(Scaling{"QtScaleFactor", {{"QT_SCALE_FACTOR", "2"}}, ""},
                                           Scaling{"QtScreenScaleFactors", {{"QT_SCREEN_SCALE_FACTORS", "2"}}, ""},
                                           Scaling{"XftDpi", {}, "Xft.dpi: 192\n"}),
                         [](const auto& way) { return way.param.name; });
