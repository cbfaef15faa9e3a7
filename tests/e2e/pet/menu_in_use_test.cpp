// The menu and the dialogs it opens, used as a user does: a right-click on the crab, the entry
// picked with the keyboard, the dialog answered; meanwhile the pet goes on speaking.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "dialogs.h"
#include "pet_process.h"

using namespace std::chrono_literals;

namespace {

constexpr const char* KEY_DIALOG = "Pinchlet — API key";
// Entries by their place among those that can be chosen.
constexpr int SOUNDS = 8;
constexpr int SET_API_KEY = 11;

// The pet's windows other than the crab itself.
std::size_t others_than_the_crab()
{
    std::size_t n = 0;
    for (const auto& w : e2e::pet_windows())
        n += !(w.rect.width == 72 && w.rect.height == 56);
    return n;
}

// The companion says something: the pet shows it in a bubble at its next exchange.
void companion_says(const e2e::PetProcess& pet, int id)
{
    const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    const auto file = pet.dir().path() / "couple_bimsy.json";
    std::ofstream(file.string() + ".part")
        << nlohmann::json{{"ts", now}, {"say", {{"id", id}, {"text", "Psst, over here!"}, {"at", now}}}}.dump();
    std::filesystem::rename(file.string() + ".part", file);
}

class MenuInUseTest : public xdesk::XDesktopTest { };

// The dialog's own event loop runs while the chosen entry's action waits for it; the menu that
// offered the entry is gone by then.
TEST_F(MenuInUseTest, SetApiKeyThreeTimesInARow)
{
    e2e::PetProcess pet;
    pet.start();
    ASSERT_TRUE(e2e::wait_main_window(20s));
    ASSERT_TRUE(e2e::wait_greeting_over(30s));
    const std::string answers[] = {"AIzaSyFirstKey0123456789", "", "sk-or-v1-third0123456789"};
    for (const std::string& key : answers) {
        const auto main = e2e::wait_main_window(20s);
        ASSERT_TRUE(main);
        ASSERT_TRUE(e2e::choose_menu_entry(*main, SET_API_KEY));
        const std::string dialog = e2e::wait_dialog(KEY_DIALOG, 20s);
        ASSERT_FALSE(dialog.empty()) << "the key dialog came up";
        ASSERT_TRUE(e2e::eventually(20s, [&] { return e2e::focused_window() == dialog; }));
        if (key.empty()) {
            e2e::keys({"Escape"}); // cancelled
        } else {
            e2e::type(key);
            e2e::keys({"Return"});
        }
        EXPECT_TRUE(e2e::eventually(20s, [] { return e2e::wait_dialog(KEY_DIALOG, 0ms).empty(); }));
        ASSERT_TRUE(pet.running()) << "the pet outlived the dialog it opened from its menu";
    }
    EXPECT_TRUE(e2e::eventually(20s, [&] {
        return pet.dir().read("state.json").find("\"brain\": true") != std::string::npos;
    })) << "the key took effect";
    EXPECT_TRUE(pet.running());
}

// A bubble that opens while the menu is open leaves the menu open and working.
TEST_F(MenuInUseTest, TheMenuStaysOpenWhileThePetSpeaks)
{
    e2e::PetProcess pet;
    pet.start();
    auto main = e2e::wait_main_window(20s);
    ASSERT_TRUE(main);
    ASSERT_TRUE(e2e::wait_greeting_over(30s));
    main = e2e::main_window();
    ASSERT_TRUE(main);
    xdesk::capture(
        {"xdotool", "mousemove", std::to_string(main->rect.x + 36), std::to_string(main->rect.y + 40), "click", "3"});
    ASSERT_TRUE(e2e::eventually(20s, [] { return e2e::menu_open(); }));
    companion_says(pet, 3);
    ASSERT_TRUE(e2e::eventually(20s, [] { return others_than_the_crab() > 0; })) << "the companion's line shows";
    EXPECT_TRUE(e2e::menu_open()) << "the menu is still open";
    const auto menus = e2e::popups();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_TRUE(e2e::eventually(20s, [&] {
        const auto shown = e2e::pet_windows();
        return shown.size() > 1 && std::all_of(shown.begin(), shown.end(), [&](const e2e::Window& w) {
                   return e2e::in_front_of(menus.front(), w.id);
               });
    })) << "the bubble stays beneath the menu while it shows, and the menu shows all its rows";
    std::vector<std::string> keys = {"xdotool", "key", "--delay", "60"};
    keys.insert(keys.end(), SOUNDS, "Down");
    keys.push_back("Return");
    xdesk::capture(keys);
    EXPECT_TRUE(e2e::eventually(20s, [&] {
        return pet.dir().read("state.json").find("\"sounds\": false") != std::string::npos;
    })) << "the entry chosen in it ran";
}

// While a dialog of the pet is open it stays in front of every window of the pet, those that
// show meanwhile included.
TEST_F(MenuInUseTest, TheKeyDialogStaysInFrontOfThePet)
{
    e2e::PetProcess pet;
    pet.start();
    ASSERT_TRUE(e2e::wait_main_window(20s));
    ASSERT_TRUE(e2e::wait_greeting_over(30s));
    const auto main = e2e::main_window();
    ASSERT_TRUE(main);
    ASSERT_TRUE(e2e::choose_menu_entry(*main, SET_API_KEY));
    const std::string dialog = e2e::wait_dialog(KEY_DIALOG, 20s);
    ASSERT_FALSE(dialog.empty());
    ASSERT_TRUE(e2e::eventually(20s, [&] { return e2e::focused_window() == dialog; }));
    const auto in_front_of_all = [&] {
        for (const auto& w : e2e::pet_windows())
            if (!e2e::in_front_of(std::stoul(dialog), w.id))
                return false;
        return true;
    };
    EXPECT_TRUE(e2e::eventually(20s, in_front_of_all)) << "in front of the crab";
    companion_says(pet, 4);
    ASSERT_TRUE(e2e::eventually(20s, [] { return others_than_the_crab() > 0; })) << "a bubble showed";
    EXPECT_TRUE(in_front_of_all()) << "in front of the bubble that showed while it was open";
    e2e::keys({"Escape"});
}

} // namespace
