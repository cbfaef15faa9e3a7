#include "x_desktop.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

extern char** environ;

namespace xdesk {

namespace {

pid_t spawn(const std::vector<std::string>& cmd, int out_fd)
{
    std::vector<char*> argv;
    for (const auto& a : cmd)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (out_fd >= 0)
        posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Polls `done` every 50 ms for up to 10 s.
template <typename F> bool eventually(F done)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// The number after "label" in xwininfo's output.
int xwininfo_value(const std::string& text, const std::string& label)
{
    auto at = text.find(label);
    return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + label.size());
}

} // namespace

std::string capture(const std::vector<std::string>& cmd)
{
    std::vector<std::string> bounded{"timeout", "20"};
    bounded.insert(bounded.end(), cmd.begin(), cmd.end());
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return {};
    pid_t pid = spawn(bounded, fds[1]);
    close(fds[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    if (pid > 0)
        waitpid(pid, nullptr, 0);
    while (!out.empty() && std::isspace(static_cast<unsigned char>(out.back())))
        out.pop_back();
    return out;
}

std::pair<int, int> pointer()
{
    std::string shell = capture({"xdotool", "getmouselocation", "--shell"});
    return {xwininfo_value(shell, "X="), xwininfo_value(shell, "Y=")};
}

XTerm::XTerm(const std::string& title, int x, int y, std::vector<std::string> extra, int cols, int rows)
{
    std::vector<std::string> cmd{"xterm", "-geometry",
                                 std::to_string(cols) + "x" + std::to_string(rows) + "+" + std::to_string(x) + "+"
                                     + std::to_string(y),
                                 "-T", title};
    cmd.insert(cmd.end(), extra.begin(), extra.end());
    cmd.insert(cmd.end(), {"-e", "sleep", "600"});
    pid_ = spawn(cmd, -1);
    if (pid_ < 0) {
        ADD_FAILURE() << "cannot start xterm";
        return;
    }
    const std::string pid = std::to_string(pid_);
    bool shown = eventually([&] {
        std::string found = capture({"xdotool", "search", "--onlyvisible", "--pid", pid});
        id_ = found.substr(0, found.find('\n'));
        return !id_.empty() && capture({"xprop", "-id", id_, "_NET_FRAME_EXTENTS"}).find('=') != std::string::npos;
    });
    if (!shown) {
        id_.clear();
        ADD_FAILURE() << "xterm '" << title.substr(0, 40) << "' did not show up";
    }
}

XTerm::~XTerm()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

FrameExtents XTerm::extents() const
{
    std::string text = capture({"xprop", "-id", id_, "_NET_FRAME_EXTENTS"});
    FrameExtents e;
    std::istringstream in(text.substr(text.find('=') + 1));
    char comma;
    in >> e.left >> comma >> e.right >> comma >> e.top >> comma >> e.bottom;
    return e;
}

Rect XTerm::client() const
{
    std::string info = capture({"xwininfo", "-id", id_});
    return {xwininfo_value(info, "Absolute upper-left X:"), xwininfo_value(info, "Absolute upper-left Y:"),
            xwininfo_value(info, "Width:"), xwininfo_value(info, "Height:")};
}

Rect XTerm::frame() const
{
    Rect c = client();
    FrameExtents e = extents();
    return {c.x - e.left, c.y - e.top, c.width + e.left + e.right, c.height + e.top + e.bottom};
}

bool XTerm::viewable() const
{
    return capture({"xwininfo", "-id", id_}).find("IsViewable") != std::string::npos;
}

void XTerm::activate() const
{
    capture({"xdotool", "windowactivate", "--sync", id_});
}

void XTerm::minimise() const
{
    capture({"xdotool", "windowminimize", "--sync", id_});
    eventually([&] { return !viewable(); });
}

void XTerm::move(int x, int y) const
{
    capture({"xdotool", "windowmove", "--sync", id_, std::to_string(x), std::to_string(y)});
}

void XTerm::to_desktop(int n) const
{
    capture({"wmctrl", "-i", "-r", id_, "-t", std::to_string(n)});
    eventually([&] { return !viewable(); });
}

void XTerm::set_utf8_property(const std::string& property, const std::string& bytes) const
{
    capture({"xprop", "-id", id_, "-f", property, "8u", "-set", property, bytes});
}

void XDesktopTest::SetUp()
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (DISPLAY is unset)";
}

} // namespace xdesk
