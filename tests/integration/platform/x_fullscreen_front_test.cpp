// The fullscreen window in front, kept from X events: the focused window's rectangle while it is
// fullscreen, nothing once it leaves fullscreen or loses the focus; asking again while nothing
// changed sends nothing to the X server.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/desktop.h"
#include "platform/x11/x_window_model.h"
#include "x_desktop.h"

namespace {

using namespace std::chrono_literals;

class FullscreenFront : public xdesk::XDesktopTest {
protected:
    void SetUp() override
    {
        XDesktopTest::SetUp();
        if (IsSkipped())
            return;
        std::lock_guard lock(x_mutex());
        model = x_window_model();
        ASSERT_NE(model, nullptr) << "the window manager does not list its clients";
        desktop = make_desktop();
        Display* d = x_display();
        screen = ScreenRect{0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))};
    }

    // Asks until the answer is `expected` (a deadline only a fault reaches).
    bool front_becomes(std::optional<ScreenRect> expected)
    {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (desktop->fullscreen_front() == expected)
                return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    unsigned long requests()
    {
        std::lock_guard lock(x_mutex());
        return model->requests();
    }

    XWindowModel* model = nullptr;
    std::unique_ptr<Desktop> desktop;
    ScreenRect screen;
};

TEST_F(FullscreenFront, FollowsTheFocusedWindowsFullscreenState)
{
    xdesk::XTerm other("other window", 100, 100), film("film", 400, 300);
    ASSERT_TRUE(other.ok() && film.ok());
    const auto wm_state = [&](const char* change) {
        xdesk::capture({"wmctrl", "-i", "-r", film.id(), "-b", std::string(change) + ",fullscreen"});
    };
    film.activate();
    EXPECT_TRUE(front_becomes(std::nullopt)) << "a focused window that is not fullscreen";

    wm_state("add");
    ASSERT_TRUE(front_becomes(screen)) << "fullscreen and focused";
    // Once the window manager has done with the change (the window covers the screen) and a
    // question is answered without a request, asking again sends nothing.
    const xdesk::Rect whole{screen.x, screen.y, screen.width, screen.height};
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (film.frame() != whole && std::chrono::steady_clock::now() < deadline)
        desktop->fullscreen_front(); // takes in the window manager's changes meanwhile
    ASSERT_EQ(film.frame(), whole) << "the window manager made the window cover the screen";
    unsigned long before = 0;
    deadline = std::chrono::steady_clock::now() + 20s;
    do {
        before = requests();
        desktop->fullscreen_front();
    } while (requests() != before && std::chrono::steady_clock::now() < deadline);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(desktop->fullscreen_front(), screen);
    EXPECT_EQ(requests(), before) << "asking again with nothing changed sent requests";

    other.activate();
    EXPECT_TRUE(front_becomes(std::nullopt)) << "the fullscreen window lost the focus";
    film.activate();
    EXPECT_TRUE(front_becomes(screen)) << "and has it again";
    wm_state("remove");
    EXPECT_TRUE(front_becomes(std::nullopt)) << "the window left fullscreen";
}

} // namespace
