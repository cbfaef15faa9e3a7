// Ways the pet is stopped from outside: a signal ends it in order (state saved, exit status 0),
// and the end of the X session saves the state before the process goes.
#include <signal.h>

#include <filesystem>
#include <string>
#include <thread>

#include "pet_process.h"

using namespace std::chrono_literals;

class StopTest : public xdesk::XDesktopTest { };

TEST_F(StopTest, TermAndInterruptQuitInOrder)
{
    for (int signal_number : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal_number);
        e2e::PetProcess pet;
        pet.start();
        ASSERT_TRUE(e2e::wait_main_window(5s));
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
    std::this_thread::sleep_for(1500ms); // up and greeting
    server.stop();
    EXPECT_TRUE(pet.wait_exit(5s).has_value());
    EXPECT_EQ(pet.dir().read("state.json"), R"({"sounds": true, "brain": false, "gravity": true})");
}
