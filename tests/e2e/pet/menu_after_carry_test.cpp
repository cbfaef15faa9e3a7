// The crab's menu after it was carried and dropped onto a terminal, on a machine whose cores are
// busy with other work: the crab lands, bounces and walks on while the right-click is on its way.
#include "carry.h"
#include "pet_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

// After every other header: X11 defines None, Bool, Status and more.
#include <X11/Xlib.h>

using namespace std::chrono_literals;

namespace {

// Busy loops at the lowest priority, one for each core, for as long as it lives.
class BusyCores {
public:
    BusyCores()
    {
        for (long i = 0, n = std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)); i < n; ++i)
            if (const pid_t pid = fork(); pid == 0) {
                execlp("nice", "nice", "-n", "19", "sh", "-c", "while :; do :; done", static_cast<char*>(nullptr));
                _exit(127);
            } else if (pid > 0) {
                pids_.push_back(pid);
            }
    }
    ~BusyCores()
    {
        for (const pid_t pid : pids_) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

private:
    std::vector<pid_t> pids_;
};

} // namespace

class MenuAfterCarryTest : public xdesk::XDesktopTest { };

// A right-click that meets the desktop instead of the moving crab opens the window manager's menu,
// which takes the pointer and the keyboard: the crab's menu must open all the same, each time.
TEST_F(MenuAfterCarryTest, TheMenuOpensOnTheCrabAfterEachDropOnABusyMachine)
{
    const std::string display = std::getenv("DISPLAY"); // 1920x1080, with openbox
    e2e::ignore_x_errors();
    Display* d = XOpenDisplay(display.c_str());
    ASSERT_NE(d, nullptr);
    constexpr int size = 3; // a crab of 3x its cells: its steps and bounces are long
    e2e::PetProcess pet;
    pet.dir().write("state.json", "{\"size\": " + std::to_string(size) + "}");
    pet.start();
    ASSERT_TRUE(e2e::wait_main_window(30s, size));
    e2e::OwnProgram floor({"xterm", "-T", "floor", "-geometry", "100x10+1200+600"}, display);
    int floor_top = 0;
    ASSERT_TRUE(e2e::eventually(60s, [&] { return (floor_top = e2e::frame_top(d, display, "floor")) > 300; }));
    BusyCores busy;
    for (const int x : {1500, 1350, 1650, 1450}) {
        ASSERT_TRUE(e2e::carry(display, d, x, 300, size)) << e2e::place(e2e::main_window(d, size));
        std::optional<e2e::Window> at; // landed on the terminal's top
        ASSERT_TRUE(e2e::eventually(30s, [&] {
            return (at = e2e::main_window(d, size)) && at->rect.y + at->rect.height == floor_top;
        })) << e2e::place(at);
        ASSERT_TRUE(e2e::open_menu(*at)) << "no menu on the crab " << e2e::place(at) << " after a drop at " << x
                                         << ",300"
                                         << ", now " << e2e::place(e2e::main_window(d, size));
        xdesk::capture({"xdotool", "key", "Escape"});
        ASSERT_TRUE(e2e::eventually(30s, [] { return !e2e::menu_open(); }));
    }
    EXPECT_TRUE(pet.running());
    XCloseDisplay(d);
}
