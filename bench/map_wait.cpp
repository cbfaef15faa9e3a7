// The resource harness's eyes on the X server. Usage:
//   map_wait TIMEOUT_S [--own-loopback] [--name NAME] -- COMMAND [ARGS...]
// Starts COMMAND (its standard output joins standard error, its input is /dev/null) and prints:
//   "mapped MS PID"  when the first window named NAME (default "pinchlet-pet") is mapped: MS
//                    milliseconds after the launch, PID from the window's _NET_WM_PID (0 when it
//                    has none);
//   "moves N D"      on each SIGUSR1: how often that window moved (N) and was given a new shape,
//                    which the pet does at each repaint (D), since the last SIGUSR1;
//   "exited STATUS"  when COMMAND ends (before the map: exit status 2), or "timeout" (status 1).
// It stays until COMMAND ends. --own-loopback gives COMMAND a network namespace of its own with
// only a loopback interface, so that its single-instance port cannot meet another instance's.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <net/if.h>
#include <poll.h>
#include <sched.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t report_moves = 0;

double now_ms()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

bool bring_loopback_up()
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    ifreq req{};
    std::strncpy(req.ifr_name, "lo", IFNAMSIZ - 1);
    const bool ok =
        fd >= 0 && ioctl(fd, SIOCGIFFLAGS, &req) == 0 && (req.ifr_flags |= IFF_UP, ioctl(fd, SIOCSIFFLAGS, &req) == 0);
    if (fd >= 0)
        close(fd);
    return ok;
}

[[noreturn]] void run_child(char** argv, bool own_loopback)
{
    if (own_loopback && (unshare(CLONE_NEWNET) != 0 || !bring_loopback_up())) {
        std::perror("map_wait: private network namespace");
        _exit(127);
    }
    const int null_fd = open("/dev/null", O_RDONLY);
    dup2(null_fd, 0);
    dup2(2, 1);
    execvp(argv[0], argv);
    std::perror("map_wait: exec");
    _exit(127);
}

bool is_named(Display* display, Window window, const std::string& wanted)
{
    char* name = nullptr;
    const bool pet = XFetchName(display, window, &name) && name && name == wanted;
    if (name)
        XFree(name);
    return pet;
}

unsigned long window_pid(Display* display, Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    unsigned long pid = 0;
    const Atom net_wm_pid = XInternAtom(display, "_NET_WM_PID", False);
    if (XGetWindowProperty(display, window, net_wm_pid, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data)
            == Success
        && data && count == 1 && format == 32)
        pid = *reinterpret_cast<unsigned long*>(data);
    if (data)
        XFree(data);
    return pid;
}

int ignore_x_errors(Display*, XErrorEvent*)
{
    return 0;
} // windows may vanish while we look

} // namespace

int main(int argc, char** argv)
{
    int first = 2;
    bool own_loopback = false;
    if (argc > first && std::string(argv[first]) == "--own-loopback") {
        own_loopback = true;
        ++first;
    }
    std::string name = "pinchlet-pet";
    if (argc > first + 1 && std::string(argv[first]) == "--name") {
        name = argv[first + 1];
        first += 2;
    }
    if (argc < first + 2 || std::string(argv[first]) != "--") {
        std::fprintf(stderr, "usage: map_wait TIMEOUT_S [--own-loopback] [--name NAME] -- COMMAND [ARGS...]\n");
        return 64;
    }
    const double timeout_ms = std::atof(argv[1]) * 1e3;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "map_wait: cannot open the display\n");
        return 64;
    }
    XSetErrorHandler(ignore_x_errors);
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    std::signal(SIGUSR1, [](int) { report_moves = 1; });
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int shape_event = -1, shape_error = 0;
    if (!XShapeQueryExtension(display, &shape_event, &shape_error))
        shape_event = -1;

    const double launched = now_ms();
    const pid_t child = fork();
    if (child == 0)
        run_child(argv + first + 1, own_loopback);

    Window pet = 0;
    int last_x = 0, last_y = 0;
    long moves = 0, draws = 0;
    for (;;) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::printf("exited %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
            return pet ? 0 : 2;
        }
        if (!pet && now_ms() - launched > timeout_ms) {
            std::printf("timeout\n");
            kill(child, SIGTERM);
            waitpid(child, &status, 0);
            return 1;
        }
        if (report_moves) {
            report_moves = 0;
            std::printf("moves %ld %ld\n", moves, draws);
            moves = draws = 0;
        }
        pollfd pfd{ConnectionNumber(display), POLLIN, 0};
        if (XPending(display) == 0 && poll(&pfd, 1, 20) <= 0)
            continue;
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !pet && is_named(display, event.xmap.window, name)) {
                const double ms = now_ms() - launched;
                pet = event.xmap.window;
                XWindowAttributes attrs{};
                if (XGetWindowAttributes(display, pet, &attrs)) {
                    last_x = attrs.x;
                    last_y = attrs.y;
                }
                if (shape_event >= 0)
                    XShapeSelectInput(display, pet, ShapeNotifyMask);
                std::printf("mapped %.1f %lu\n", ms, window_pid(display, pet));
            } else if (event.type == ConfigureNotify && pet && event.xconfigure.window == pet) {
                if (event.xconfigure.x != last_x || event.xconfigure.y != last_y)
                    ++moves;
                last_x = event.xconfigure.x;
                last_y = event.xconfigure.y;
            } else if (pet && event.type == shape_event + ShapeNotify) {
                ++draws;
            }
        }
    }
}
