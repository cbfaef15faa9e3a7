// Ways the pet is stopped from outside: a signal ends it in order (state saved, exit status 0),
// and the end of the X session saves the state before the process goes.
#include <signal.h>

#include <filesystem>
#include <string>

#include "pet_process.h"

// After every other header: X11 defines None, Bool, Status and more.
#include <X11/Xlib.h>

using namespace std::chrono_literals;

class StopTest : public xdesk::XDesktopTest { };

TEST_F(StopTest, TermAndInterruptQuitInOrder)
{
    for (int signal_number : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal_number);
        e2e::PetProcess pet;
        pet.start();
        ASSERT_TRUE(e2e::wait_main_window(30s));
        ASSERT_FALSE(std::filesystem::exists(pet.dir() / "state.json"));
        kill(pet.pid(), signal_number);
        EXPECT_EQ(pet.wait_exit(5s), 0);
        // "brain" is written once the keyring has answered (here, at once: there is no session
        // bus), which may come after the signal.
        const std::string state = pet.dir().read("state.json");
        EXPECT_TRUE(state == R"({"sounds": true, "brain": false, "gravity": true})"
                    || state == R"({"sounds": true, "gravity": true})")
            << state;
        EXPECT_TRUE(e2e::eventually(2s, [] { return !e2e::main_window(); })) << "its windows are gone";
    }
}

// The pet on an X server of its own, which then goes away as at the end of a session.
TEST_F(StopTest, TheXServerGoingAwaySavesTheState)
{
    e2e::OwnXServer server("Xvfb", {"-screen", "0", "800x600x24"});
    ASSERT_TRUE(server.ok());
    e2e::PetProcess pet;
    pet.start("unix:path=/nonexistent", server.display());
    // Up and greeting: its window mapped and the greeting's bubble shown.
    e2e::ignore_x_errors();
    Display* d = XOpenDisplay(server.display().c_str());
    ASSERT_NE(d, nullptr);
    const bool greeting = e2e::eventually(30s, [&] { return e2e::main_window(d) && e2e::pet_windows(d).size() > 1; });
    XCloseDisplay(d);
    ASSERT_TRUE(greeting);
    server.stop();
    EXPECT_TRUE(pet.wait_exit(5s).has_value());
    EXPECT_EQ(pet.dir().read("state.json"), R"({"sounds": true, "brain": false, "gravity": true})");
}
