// Settings that cannot be saved are not lost without a word: with the pet's folder made read-only
// while it runs, the first change from the menu is told in a bubble and on standard error, once;
// the next change after the folder is writable again is saved.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "pet_process.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr int SOUNDS = 8; // the entry's place among those that can be chosen
constexpr const char* TOLD = "settings cannot be saved";

// Makes a folder read-only for its life: by its mode, or for root (whom modes do not stop) by the
// file system's immutable flag.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(fs::path dir) : dir_(std::move(dir))
    {
        if (geteuid() == 0) {
            xdesk::capture({"chattr", "+i", dir_.string()});
            const std::string flags = xdesk::capture({"lsattr", "-d", dir_.string()});
            ok_ = flags.substr(0, flags.find(' ')).find('i') != std::string::npos;
        } else {
            ok_ = ::chmod(dir_.c_str(), 0555) == 0;
        }
    }
    ~ReadOnlyFolder() { undo(); }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool ok() const { return ok_; }
    void undo()
    {
        if (geteuid() == 0)
            xdesk::capture({"chattr", "-i", dir_.string()});
        else
            ::chmod(dir_.c_str(), 0700);
    }

private:
    fs::path dir_;
    bool ok_ = false;
};

std::size_t count_of(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The pet's windows other than the crab itself.
std::size_t others_than_the_crab()
{
    std::size_t n = 0;
    for (const auto& w : e2e::pet_windows())
        n += !(w.rect.width == 72 && w.rect.height == 56);
    return n;
}

class UnsavedSettingsTest : public xdesk::XDesktopTest { };

TEST_F(UnsavedSettingsTest, AReadOnlyFolderIsToldOnceAndTheNextSaveTriesAgain)
{
    e2e::PetProcess pet;
    pet.start();
    ASSERT_TRUE(e2e::wait_main_window(20s));
    ASSERT_TRUE(e2e::wait_greeting_over(30s));
    ReadOnlyFolder read_only(pet.dir().path());
    if (!read_only.ok())
        GTEST_SKIP() << "the folder cannot be made read-only here (no immutable flag on this file system)";
    const auto output = [&] { return pet.dir().read("stdout.txt"); }; // opened before, still written

    auto main = e2e::main_window();
    ASSERT_TRUE(main);
    ASSERT_TRUE(e2e::choose_menu_entry(*main, SOUNDS)); // off, not saved
    EXPECT_TRUE(e2e::eventually(20s, [&] { return count_of(output(), TOLD) > 0; })) << output();
    EXPECT_TRUE(e2e::eventually(20s, [] { return others_than_the_crab() > 0; })) << "a bubble tells it";
    EXPECT_FALSE(fs::exists(pet.dir() / "state.json"));

    main = e2e::main_window();
    ASSERT_TRUE(main);
    ASSERT_TRUE(e2e::choose_menu_entry(*main, SOUNDS)); // on, not saved either
    read_only.undo();
    main = e2e::main_window();
    ASSERT_TRUE(main);
    ASSERT_TRUE(e2e::choose_menu_entry(*main, SOUNDS)); // off, saved
    EXPECT_TRUE(e2e::eventually(20s, [&] {
        return pet.dir().read("state.json").find("\"sounds\": false") != std::string::npos;
    })) << "the next save after the folder came back wrote the settings";
    EXPECT_EQ(count_of(output(), TOLD), 1u) << output();
    EXPECT_TRUE(pet.running());
}

} // namespace
