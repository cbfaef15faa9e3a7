// Ways the pet is stopped from outside: a signal ends it in order (state saved, exit status 0),
// and the end of the X session saves the state before the process goes.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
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
        EXPECT_EQ(pet.dir().read("state.json"), R"({"sounds": true, "brain": false, "gravity": true})");
        EXPECT_TRUE(e2e::eventually(2s, [] { return !e2e::main_window(); })) << "its windows are gone";
    }
}

// The pet on an X server of its own, which then goes away as at the end of a session.
TEST_F(StopTest, TheXServerGoingAwaySavesTheState)
{
    const auto socket_of = [](int n) {
        return std::filesystem::path("/tmp/.X11-unix") / (std::string("X").append(std::to_string(n)));
    };
    int number = 180;
    while (std::filesystem::exists(socket_of(number)))
        ++number;
    const std::string display = std::string(":").append(std::to_string(number));
    const pid_t server = fork();
    if (server == 0) {
        execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(server, 0);
    ASSERT_TRUE(
        e2e::eventually(10s, [&] { return std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)); }));

    const std::string own_display = std::getenv("DISPLAY");
    setenv("DISPLAY", display.c_str(), 1);
    e2e::PetProcess pet;
    pet.start();
    setenv("DISPLAY", own_display.c_str(), 1);
    std::this_thread::sleep_for(1500ms); // up and greeting
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    EXPECT_TRUE(pet.wait_exit(5s).has_value());
    EXPECT_EQ(pet.dir().read("state.json"), R"({"sounds": true, "brain": false, "gravity": true})");
}
