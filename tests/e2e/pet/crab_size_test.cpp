// The crab at 2x and 3x of its cells on a real X server with a window manager, and once at 2x on
// a screen of twice the density: its window, its shape, where it stands, a drop onto a terminal's
// top, its bubble and its ball beside it, a critter at its own size, all in device pixels (the
// size times the screen's scale). The size chosen in a tray's menu is the tray test's.

#include "carry.h"
#include "pet_process.h"

#include <cstdlib>
#include <fstream>
#include <map>

// After every other header: X11 defines None, Bool, Status and more.
#include <X11/Xlib.h>

using namespace std::chrono_literals;

namespace {

struct Sized {
    std::string name;
    int size;  // state.json's "size"
    int scale; // the screen's, told by QT_SCALE_FACTOR
};

void PrintTo(const Sized& c, std::ostream* out)
{
    *out << c.name;
}

// Every rectangle of the window's shape is made of whole cells, and the shape fills the window's
// width and height (the crab's claws reach both sides, its legs the bottom).
::testing::AssertionResult shaped_in_cells(Display* d, const e2e::Window& window, int cell)
{
    const auto rects = e2e::shape_of(d, window.id);
    int right = 0, bottom = 0;
    for (const auto& r : rects) {
        if (r.x % cell || r.y % cell || r.width % cell || r.height % cell)
            return ::testing::AssertionFailure() << "a shape rectangle of part cells: " << r.x << "," << r.y << " "
                                                 << r.width << "x" << r.height << ", cells of " << cell;
        right = std::max(right, r.x + r.width);
        bottom = std::max(bottom, r.y + r.height);
    }
    if (right != window.rect.width || bottom != window.rect.height)
        return ::testing::AssertionFailure() << "shape " << right << "x" << bottom << " in a window of "
                                             << window.rect.width << "x" << window.rect.height;
    return ::testing::AssertionSuccess();
}

// The root window's children as the server tells of them (a connection of the test's own): where
// each is, and where a new one was when it was first shown.
class ChildWatch {
public:
    explicit ChildWatch(const std::string& display) : d_(XOpenDisplay(display.c_str()))
    {
        if (d_) {
            XSelectInput(d_, DefaultRootWindow(d_), SubstructureNotifyMask);
            XSync(d_, False);
        }
    }
    ~ChildWatch()
    {
        if (d_)
            XCloseDisplay(d_);
    }
    ChildWatch(const ChildWatch&) = delete;
    ChildWatch& operator=(const ChildWatch&) = delete;

    // Waits for a window of w x h to be shown; where it was then, and where the window `other`
    // was at that moment.
    std::optional<std::pair<xdesk::Rect, xdesk::Rect>> first_shown(int w, int h, unsigned long other)
    {
        std::optional<std::pair<xdesk::Rect, xdesk::Rect>> found;
        e2e::eventually(60s, [&] {
            while (!found && XPending(d_)) {
                XEvent e;
                XNextEvent(d_, &e);
                if (e.type == CreateNotify)
                    at_[e.xcreatewindow.window] = {e.xcreatewindow.x, e.xcreatewindow.y, e.xcreatewindow.width,
                                                   e.xcreatewindow.height};
                else if (e.type == ConfigureNotify)
                    at_[e.xconfigure.window] = {e.xconfigure.x, e.xconfigure.y, e.xconfigure.width,
                                                e.xconfigure.height};
                else if (e.type == MapNotify && at_.count(e.xmap.window) && at_[e.xmap.window].width == w
                         && at_[e.xmap.window].height == h && at_.count(other))
                    found = std::pair{at_[e.xmap.window], at_[other]};
            }
            return found.has_value();
        });
        return found;
    }
    // Begins with where the window is now.
    void know(const e2e::Window& w) { at_[w.id] = w.rect; }

private:
    Display* d_;
    std::map<unsigned long, xdesk::Rect> at_;
};

} // namespace

class CrabSizeTest : public xdesk::XDesktopTest, public ::testing::WithParamInterface<Sized> { };

TEST_P(CrabSizeTest, EverythingOfTheCrabFollowsItsSizeOnTheScreen)
{
    const Sized& c = GetParam();
    const int ratio = c.size * c.scale; // device pixels per pixel of a 1x crab
    const int W = 72 * ratio, H = 56 * ratio, cell = 4 * ratio;
    const int ground_y = 1080 - 80 * c.scale - H;
    const std::string display = std::getenv("DISPLAY"); // 1920x1080, with openbox
    e2e::ignore_x_errors();
    Display* d = XOpenDisplay(display.c_str());
    ASSERT_NE(d, nullptr);
    e2e::PetProcess pet;
    std::ofstream(pet.dir() / "state.json") << "{\"size\": " << c.size << "}";
    ChildWatch children(display);
    if (c.scale != 1)
        ::setenv("QT_SCALE_FACTOR", std::to_string(c.scale).c_str(), 1);
    pet.start();
    ::unsetenv("QT_SCALE_FACTOR");

    // It starts at the bottom centre, standing on the ground line, shaped in its cells.
    std::optional<e2e::Window> at;
    ASSERT_TRUE(e2e::eventually(30s, [&] { return (at = e2e::main_window(d, ratio)).has_value(); }))
        << "no crab of " << W << "x" << H;
    EXPECT_EQ(at->rect, (xdesk::Rect{960, ground_y, W, H}));
    EXPECT_TRUE(shaped_in_cells(d, *at, cell));

    // Its greeting opens 4 px right of it, and ends 10 px below its top.
    std::optional<e2e::Window> bubble;
    ASSERT_TRUE(e2e::eventually(30s, [&] {
        for (const auto& w : e2e::pet_windows(d))
            if (w.id != at->id)
                bubble = w;
        return bubble.has_value();
    }));
    at = e2e::main_window(d, ratio);
    ASSERT_TRUE(at);
    EXPECT_EQ(bubble->rect.x, at->rect.x + W + 4 * c.scale);
    EXPECT_EQ(bubble->rect.y + bubble->rect.height, at->rect.y + 10 * c.scale);

    // "Play football ⚽": the ball, of its own size, shows first beside the crab, not over it.
    ASSERT_TRUE(e2e::eventually(30s, [&] { return e2e::pet_windows(d).size() == 1; })) << "the greeting stays";
    at = e2e::main_window(d, ratio);
    ASSERT_TRUE(at);
    children.know(*at);
    ASSERT_TRUE(e2e::choose_menu_entry(*at, 5))
        << "no menu on the crab " << e2e::place(at) << ", now " << e2e::place(e2e::main_window(d, ratio));
    const int ball = 32 * c.scale;
    const auto shown = children.first_shown(ball, ball, at->id);
    ASSERT_TRUE(shown) << "no ball of " << ball << " px";
    const auto& [ball_at, crab_at] = *shown;
    const int ball_cx = ball_at.x + ball / 2;
    const int gap = std::max(crab_at.x - ball_cx, ball_cx - (crab_at.x + W));
    EXPECT_GT(gap, 0) << "the ball's centre over the crab: ball at " << ball_at.x << ", crab at " << crab_at.x;
    EXPECT_LT(gap, 50 * c.scale) << "the ball far from the crab: ball at " << ball_at.x << ", crab at " << crab_at.x;

    // "Summon friend (Shelly)": a critter of its own size, whatever the crab's.
    ASSERT_TRUE(e2e::eventually(30s, [&] { return !e2e::menu_open(); }));
    at = e2e::main_window(d, ratio);
    ASSERT_TRUE(at);
    ASSERT_TRUE(e2e::choose_menu_entry(*at, 6));
    EXPECT_TRUE(children.first_shown(54 * c.scale, 36 * c.scale, at->id)) << "no Shelly of 54x36";

    // Carried by its middle over a terminal and let go, it drops onto the terminal's top (the game
    // ends with the carry; Shelly roams on).
    e2e::OwnProgram floor({"xterm", "-T", "floor", "-geometry", "100x10+1200+600"}, display);
    int floor_top = 0;
    ASSERT_TRUE(e2e::eventually(60s, [&] { return (floor_top = e2e::frame_top(d, display, "floor")) > 300; }));
    ASSERT_TRUE(e2e::carry(display, d, 1500, 300, ratio)) << e2e::place(e2e::main_window(d, ratio));
    EXPECT_TRUE(e2e::eventually(30s, [&] { return (at = e2e::main_window(d, ratio)) && at->rect.y == floor_top - H; }))
        << e2e::place(at) << ", the terminal's top at " << floor_top;
    ASSERT_TRUE(at);
    EXPECT_TRUE(shaped_in_cells(d, *at, cell));

    EXPECT_TRUE(pet.running());
    XCloseDisplay(d);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CrabSizeTest,
                         ::testing::Values(Sized{"Medium", 2, 1}, Sized{"Large", 3, 1},
                                           Sized{"MediumOnDoubleDensity", 2, 2}),
                         [](const auto& c) { return c.param.name; });
