// The pop-up menu of the real pet, driven with the mouse and the keyboard as a user would.
#include <filesystem>
#include <string>

#include "pet_process.h"

using namespace std::chrono_literals;

namespace {

class MenuTest : public xdesk::XDesktopTest { };

TEST_F(MenuTest, SleepInTheCornerThenQuit)
{
    e2e::PetProcess pet;
    pet.start();
    ASSERT_TRUE(e2e::wait_greeting_over(30s));
    auto main = e2e::main_window();
    ASSERT_TRUE(main);
    const int ground_top = main->rect.y;

    // six commands, four check items, "Set API key…", "Check for updates", then "Sleep 💤"
    // (the commit count between them cannot be chosen)
    ASSERT_TRUE(e2e::choose_menu_entry(*main, 13));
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

    ASSERT_TRUE(e2e::choose_menu_entry(*main, 14)); // "Quit (close completely)"
    EXPECT_EQ(pet.wait_exit(5s), 0);
    EXPECT_TRUE(std::filesystem::exists(pet.dir() / "state.json"));
}

} // namespace
