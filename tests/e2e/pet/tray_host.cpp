#include "tray_host.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <functional>
#include <string>
#include <vector>

// Xlib's macros (None, Bool) after everything else.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

extern char** environ;

using namespace std::chrono_literals;

namespace e2e {

namespace {

long window_pid(::Window w)
{
    Display* d = display();
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data)
            == Success
        && data && count == 1)
        pid = *reinterpret_cast<long*>(data);
    if (data)
        XFree(data);
    return pid;
}

} // namespace

XEmbedTray::XEmbedTray()
{
    std::vector<std::string> words = {
        "trayer", "--edge",   "top", "--align",       "right", "--widthtype",       "pixel", "--width",
        "120",    "--height", "32",  "--SetDockType", "false", "--SetPartialStrut", "false"};
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawnp(&pid_, "trayer", &actions, nullptr, argv.data(), environ) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    Display* d = display();
    const Atom selection = XInternAtom(d, "_NET_SYSTEM_TRAY_S0", False);
    ok_ = pid_ > 0 && eventually(60s, [&] { return XGetSelectionOwner(d, selection) != 0; });
}

XEmbedTray::~XEmbedTray()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

std::optional<Window> embedded_icon(pid_t pet)
{
    Display* d = display();
    std::optional<Window> found;
    const std::function<void(::Window, int)> walk = [&](::Window w, int depth) {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &count))
            return;
        for (unsigned int i = 0; i < count && !found; ++i) {
            XWindowAttributes a{};
            if (depth > 0 && window_pid(children[i]) == pet && XGetWindowAttributes(d, children[i], &a)
                && a.map_state == IsViewable) {
                int x = 0, y = 0;
                ::Window child = 0;
                XTranslateCoordinates(d, children[i], root, 0, 0, &x, &y, &child);
                found = Window{children[i], {x, y, a.width, a.height}};
            } else {
                walk(children[i], depth + 1);
            }
        }
        if (children)
            XFree(children);
    };
    walk(DefaultRootWindow(d), 0);
    return found;
}

} // namespace e2e
