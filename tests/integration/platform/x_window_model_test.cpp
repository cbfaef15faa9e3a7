// The window tops kept from X events: every change a user makes to a window is seen at the next
// read, and reading a desktop where nothing changed sends nothing to the X server.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "own_windows.h"
#include "platform/desktop.h"
#include "platform/x11/x_window_model.h"
#include "x_desktop.h"

namespace {

using ownwin::OwnWindows;
using ownwin::WindowSpec;

// One tick of the pet: the time within which a change must show.
constexpr auto TICK = std::chrono::milliseconds(40);
// Long enough for the window manager to finish what a change sets off (frames, hints, focus).
constexpr auto SETTLE = std::chrono::milliseconds(300);

class WindowModel : public xdesk::XDesktopTest {
protected:
    void SetUp() override
    {
        XDesktopTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(own.ok()) << "cannot open the display";
        ASSERT_TRUE(own.wait_only_own()) << "other windows stay on the desktop; the lists below would not be ours";
        std::lock_guard lock(x_mutex());
        model = x_window_model();
        ASSERT_NE(model, nullptr) << "the window manager does not list its clients";
        desktop = make_desktop();
    }

    unsigned long requests()
    {
        std::lock_guard lock(x_mutex());
        return model->requests();
    }

    OwnWindows own;
    XWindowModel* model = nullptr;
    std::unique_ptr<Desktop> desktop;
};

TEST_F(WindowModel, EveryChangeShowsWithinATickAndAStillDesktopSendsNothing)
{
    WindowSpec a_spec{100, 100, 300, 200, "first"}, b_spec{700, 300, 250, 150, "second"};
    Window a = own.open(a_spec), b = own.open(b_spec);
    ASSERT_TRUE(own.wait_managed({a, b}));
    bool a_shown = true, b_open = true;
    auto expected = [&] {
        std::vector<Platform> tops;
        for (Window w : own.client_list()) {
            if (w == a && a_shown)
                tops.push_back(ownwin::frame_top(a_spec, own.extents(a)));
            if (w == b && b_open)
                tops.push_back(ownwin::frame_top(b_spec, own.extents(b)));
        }
        return tops;
    };

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Step> steps = {
        {"created", [] {}},
        {"moved",
         [&] {
             a_spec.x = 420, a_spec.y = 260;
             ASSERT_TRUE(own.move_resize(a, a_spec));
         }},
        {"resized",
         [&] {
             a_spec.width = 520, a_spec.height = 90;
             ASSERT_TRUE(own.move_resize(a, a_spec));
         }},
        {"retitled out of reach", [&] { own.retitle(a, "Display Settings"), a_shown = false; }},
        {"retitled back", [&] { own.retitle(a, "first again"), a_shown = true; }},
        {"minimised", [&] { own.iconify(a), a_shown = false; }},
        {"destroyed", [&] { own.close(b), b_open = false; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        std::this_thread::sleep_for(TICK);
        EXPECT_EQ(desktop->window_platforms(), expected());
        // Once the window manager has done with the change as well, reads send nothing.
        std::this_thread::sleep_for(SETTLE);
        desktop->window_platforms();
        const unsigned long before = requests();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(desktop->window_platforms(), expected());
        EXPECT_EQ(requests(), before) << "a read of a still desktop sent requests";
    }
}

} // namespace
