// The critters on the real X server: each baby and Shelly is a shaped, unmanaged window that never
// takes the focus, and a click on a baby lands on the window beneath it.
#include <QApplication>

#include <chrono>
#include <thread>

#include "pet_fixture.h"
#include "platform/window_look.h"
#include "x_desktop.h"
#include "x_inspect.h"

namespace {

void settle()
{
    for (int i = 0; i < 30; ++i) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

class CritterWindowsTest : public PetTest {
protected:
    static void SetUpTestSuite()
    {
        prepare_toolkit();
        app();
        init_window_shaping();
    }
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display (DISPLAY is unset)";
    }
};

} // namespace

TEST_F(CritterWindowsTest, ShapedUnfocusedAndClickThrough)
{
    ASSERT_TRUE(shaping_on());
    xdesk::XTerm other("critter-other", 600, 500);
    xdesk::XTerm beneath("critter-beneath", 100, 100);
    ASSERT_TRUE(other.ok() && beneath.ok());
    other.activate();

    still_pet();
    Critters& c = root().critters;
    c._start_intervention();
    c.summon_friend();
    Critter& baby = *c.babies.front();
    const xdesk::Rect client = beneath.client();
    baby.walk.x = client.x + 40;
    baby.walk.y = client.y + 40;
    baby.place();
    settle();

    for (Critter* critter : {c.babies[0].get(), c.babies[1].get(), c.friend_.get()}) {
        long cells = 0;
        for (const ShapeRect& r : sprite_cells::_grid_rects(IDLE, critter->scale))
            cells += static_cast<long>(r.w) * r.h;
        const unsigned long id = critter->top->winId();
        EXPECT_TRUE(xinspect::override_redirect(id));
        EXPECT_TRUE(xinspect::viewable(id));
        EXPECT_EQ(xinspect::shape_area(id, false), cells) << "clipped to its cells";
        EXPECT_EQ(xinspect::shape_area(id, true), 0) << "clicks pass through";
    }

    // A click in the middle of the baby's body focuses the xterm beneath it.
    const int cx = static_cast<int>(baby.walk.x) + 18, cy = static_cast<int>(baby.walk.y) + 14;
    xdesk::capture({"xdotool", "mousemove", std::to_string(cx), std::to_string(cy), "click", "1"});
    bool focused = false;
    for (int i = 0; i < 100 && !focused; ++i) {
        settle();
        focused = xdesk::capture({"xdotool", "getactivewindow"}).find(beneath.id()) != std::string::npos;
    }
    EXPECT_TRUE(focused) << "the click reached the xterm beneath the baby";
    const std::string active = xdesk::capture({"xdotool", "getactivewindow"});
    for (const auto& b : c.babies)
        EXPECT_EQ(active.find(std::to_string(b->top->winId())), std::string::npos);
}
