// The pop-up menu of the real pet, driven with the mouse and the keyboard as a user would.
#include <filesystem>
#include <string>
#include <thread>

#include "pet_process.h"

using namespace std::chrono_literals;

namespace {

class MenuTest : public xdesk::XDesktopTest {
protected:
    // Right-clicks the pet and picks the n-th entry that can be chosen, with the keyboard.
    static void choose(const e2e::Window& pet, int n)
    {
        xdesk::capture(
            {"xdotool", "mousemove", std::to_string(pet.rect.x + 36), std::to_string(pet.rect.y + 40), "click", "3"});
        std::this_thread::sleep_for(500ms);
        std::vector<std::string> keys = {"xdotool", "key", "--delay", "60"};
        for (int i = 0; i < n; ++i)
            keys.push_back("Down");
        keys.push_back("Return");
        xdesk::capture(keys);
    }
};

TEST_F(MenuTest, SleepInTheCornerThenQuit)
{
    e2e::PetProcess pet;
    pet.start();
    auto main = e2e::wait_main_window(5s);
    ASSERT_TRUE(main);
    std::this_thread::sleep_for(3500ms); // the greeting is over
    main = e2e::main_window();
    ASSERT_TRUE(main);
    const int ground_top = main->rect.y;

    // six commands, four check items, "Set API key…", "Check for updates", then "Sleep 💤"
    // (the commit count between them cannot be chosen)
    choose(*main, 13);
    const auto z_window = [] {
        for (const auto& w : e2e::pet_windows())
            if (w.rect.width == 56 && w.rect.height == 48)
                return true;
        return false;
    };
    EXPECT_TRUE(e2e::eventually(15s, [&] {
        main = e2e::main_window();
        return main && main->rect.x == 6 && main->rect.y == ground_top && z_window();
    })) << "asleep in the bottom-left corner under its Z's";

    choose(*main, 14); // "Quit (close completely)"
    EXPECT_EQ(pet.wait_exit(5s), 0);
    EXPECT_TRUE(std::filesystem::exists(pet.dir() / "state.json"));
}

} // namespace
