#include "pet_process.h"

#include "core/crab_size.h"
#include "core/sprites.h"

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

extern char** environ;

namespace e2e {

PetProcess::PetProcess(const std::string& config_json)
{
    std::filesystem::copy_file(PINCHLET_BINARY, dir_ / "pinchlet");
    dir_.write("config.json", config_json);
}

PetProcess::~PetProcess()
{
    if (pid_ > 0 && running()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

void PetProcess::start(const std::string& dbus_address, const std::string& display)
{
    std::vector<std::string> env_strings;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        if (entry.rfind("DBUS_SESSION_BUS_ADDRESS=", 0) != 0 && entry.rfind("QT_QPA_PLATFORM=", 0) != 0
            && (display.empty() || entry.rfind("DISPLAY=", 0) != 0))
            env_strings.push_back(entry);
    }
    env_strings.push_back("DBUS_SESSION_BUS_ADDRESS=" + dbus_address);
    if (!display.empty())
        env_strings.push_back("DISPLAY=" + display);
    std::vector<char*> envp;
    for (auto& s : env_strings)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    const std::string program = (dir_ / "pinchlet").string();
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const std::string out = (dir_ / "stdout.txt").string();
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data()) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
}

std::optional<int> PetProcess::wait_exit(std::chrono::milliseconds limit)
{
    std::optional<int> status;
    eventually(limit, [&] {
        int raw = 0;
        if (waitpid(pid_, &raw, WNOHANG) == pid_) {
            status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            pid_ = -1;
        }
        return status.has_value();
    });
    return status;
}

bool PetProcess::running()
{
    return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0;
}

OwnXServer::OwnXServer(const std::string& program, const std::vector<std::string>& args)
{
    const auto socket_of = [](int n) {
        return std::filesystem::path("/tmp/.X11-unix") / std::string("X").append(std::to_string(n));
    };
    int number = 180;
    while (std::filesystem::exists(socket_of(number)))
        ++number;
    display_ = std::string(":").append(std::to_string(number));
    std::vector<std::string> words{program, display_};
    words.insert(words.end(), args.begin(), args.end());
    words.insert(words.end(), {"-nolisten", "tcp"});
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawnp(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (pid_ > 0 && !eventually(std::chrono::seconds(60), [&] { return std::filesystem::exists(socket_of(number)); }))
        stop();
}

OwnXServer::~OwnXServer()
{
    stop();
}

void OwnXServer::stop()
{
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

OwnProgram::OwnProgram(const std::vector<std::string>& argv, const std::string& display)
{
    std::vector<std::string> env{"DISPLAY=" + display};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("DISPLAY=", 0) != 0)
            env.emplace_back(*e);
    std::vector<char*> envp, args;
    for (auto& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> words = argv;
    for (auto& w : words)
        args.push_back(w.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
}

OwnProgram::~OwnProgram()
{
    stop();
}

void OwnProgram::stop()
{
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

std::optional<Window> main_window(Display* display, int ratio)
{
    for (const Window& w : pet_windows(display))
        if (w.rect.width == CrabSize().width() * ratio && w.rect.height == CrabSize().height() * ratio)
            return w;
    return std::nullopt;
}

void ignore_x_errors()
{
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
}

Display* display()
{
    static Display* d = [] {
        ignore_x_errors();
        return XOpenDisplay(nullptr);
    }();
    return d;
}

namespace {

// A window on the root that is not the pet's.
struct Other {
    unsigned long id;
    xdesk::Rect rect;
    bool unmanaged; // override-redirect: a pop-up menu
};

// The mapped windows on the root not titled "pinchlet-pet", leaving out the toolkit's 1x1 helper
// windows.
std::vector<Other> others_shown()
{
    Display* d = display();
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<Other> found;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count))
        return found;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a{};
        char* name = nullptr;
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable && a.width > 1 && a.height > 1
            && !(XFetchName(d, children[i], &name) && name && std::string(name) == "pinchlet-pet"))
            found.push_back({children[i], {a.x, a.y, a.width, a.height}, a.override_redirect != 0});
        if (name)
            XFree(name);
    }
    if (children)
        XFree(children);
    return found;
}

enum class RightClick { nothing, menu, desktop_menu };

// Right-clicks (x, y) and waits for what opens: an unmanaged pop-up (a menu of the pet's), or a
// managed window newly shown where the pointer is (the window manager's own menu: the click met
// the desktop).
RightClick right_click(int x, int y)
{
    const auto before = others_shown();
    xdesk::capture({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "3"});
    RightClick got = RightClick::nothing;
    eventually(std::chrono::seconds(30), [&] {
        for (const auto& w : others_shown()) {
            if (std::any_of(before.begin(), before.end(), [&](const Other& b) { return b.id == w.id; }))
                continue;
            if (w.unmanaged)
                got = RightClick::menu;
            else if (w.rect.x <= x && x < w.rect.x + w.rect.width && w.rect.y <= y && y < w.rect.y + w.rect.height)
                got = RightClick::desktop_menu;
        }
        return got != RightClick::nothing;
    });
    return got;
}

void choose(int n)
{
    std::vector<std::string> keys = {"xdotool", "key", "--delay", "60"};
    for (int i = 0; i < n; ++i)
        keys.push_back("Down");
    keys.push_back("Return");
    xdesk::capture(keys);
}

// The window's top-level ancestor on display `d`: the frame around a managed window, or the
// window itself; 0 when it is gone.
::Window top_level(Display* d, ::Window window)
{
    for (;;) {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(d, window, &root, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        if (parent == root)
            return window;
        window = parent;
    }
}

} // namespace

int frame_top(Display* d, const std::string& display, const std::string& title)
{
    const std::string id = xdesk::capture({"env", "DISPLAY=" + display, "xdotool", "search", "--name", title});
    if (id.empty() || id.find('\n') != std::string::npos)
        return 0;
    const ::Window window = top_level(d, std::stoul(id));
    XWindowAttributes a{};
    return window && XGetWindowAttributes(d, window, &a) && a.map_state == IsViewable ? a.y : 0;
}

std::vector<unsigned long> popups()
{
    std::vector<unsigned long> found;
    for (const auto& w : others_shown())
        if (w.unmanaged)
            found.push_back(w.id);
    return found;
}

bool wait_greeting_over(std::chrono::milliseconds limit)
{
    const auto main = wait_main_window(limit);
    const auto others = [&] { return main && pet_windows().size() > 1; };
    return main && eventually(limit, others) && eventually(limit, [&] { return !others(); });
}

bool menu_open()
{
    return !popups().empty();
}

bool open_menu(const Window& pet)
{
    // On the shell, at every size of the crab: a click on a cell left out of its shape would go
    // to the window beneath. A crab that walked or hopped between the look and the click leaves
    // the pointer on the desktop, where the window manager opens its own menu, which takes the
    // pointer and the keyboard: that menu is closed and the crab clicked again where it is now.
    xdesk::Rect at = pet.rect;
    for (int tries = 0; tries < 5; ++tries) {
        const int x = at.x + at.width / 2, y = at.y + at.height * 5 / 7;
        const auto got = right_click(x, y);
        if (got != RightClick::desktop_menu)
            return got == RightClick::menu;
        const auto desktop = others_shown();
        xdesk::capture({"xdotool", "key", "Escape"});
        eventually(std::chrono::seconds(30), [&] { return others_shown().size() < desktop.size(); });
        XWindowAttributes a{};
        if (!XGetWindowAttributes(display(), pet.id, &a) || a.map_state != IsViewable)
            return false;
        at = {a.x, a.y, a.width, a.height};
    }
    return false;
}

bool choose_menu_entry(const Window& pet, int n)
{
    if (!open_menu(pet))
        return false;
    choose(n);
    return true;
}

bool choose_menu_entry_at(int x, int y, int n)
{
    if (right_click(x, y) != RightClick::menu)
        return false;
    choose(n);
    return true;
}

// Read on the test's own connection rather than through xdotool: a poll costs a few round trips,
// not three process starts, so polling keeps its pace on a loaded machine. The pet's windows are
// unmanaged, so they are children of the root window and their places are root coordinates.
std::vector<Window> pet_windows(Display* d)
{
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> windows;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count))
        return windows;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a{};
        char* name = nullptr;
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable && XFetchName(d, children[i], &name)
            && name && std::string(name) == "pinchlet-pet")
            windows.push_back({children[i], {a.x, a.y, a.width, a.height}});
        if (name)
            XFree(name);
    }
    if (children)
        XFree(children);
    return windows;
}

std::vector<Window> pet_windows()
{
    return pet_windows(display());
}

std::optional<Window> main_window()
{
    return main_window(display());
}

std::optional<Window> wait_main_window(std::chrono::milliseconds limit, int ratio)
{
    std::optional<Window> found;
    eventually(limit, [&] { return (found = main_window(display(), ratio)).has_value(); });
    return found;
}

std::vector<xdesk::Rect> shape_of(unsigned long window)
{
    return shape_of(display(), window);
}

std::vector<xdesk::Rect> shape_of(Display* d, unsigned long window)
{
    std::vector<xdesk::Rect> rects;
    int count = 0;
    int ordering = 0;
    XRectangle* got = XShapeGetRectangles(d, window, ShapeBounding, &count, &ordering);
    for (int i = 0; got && i < count; ++i)
        rects.push_back({got[i].x, got[i].y, got[i].width, got[i].height});
    if (got)
        XFree(got);
    return rects;
}

bool in_front_of(unsigned long window, unsigned long other)
{
    Display* d = display();
    const ::Window a = top_level(d, window), b = top_level(d, other);
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!a || !b || !XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count))
        return false;
    // The root's children from the bottom of the stack to the top.
    int at_a = -1, at_b = -1;
    for (unsigned int i = 0; i < count; ++i) {
        if (children[i] == a)
            at_a = static_cast<int>(i);
        if (children[i] == b)
            at_b = static_cast<int>(i);
    }
    if (children)
        XFree(children);
    return at_a > at_b && at_b >= 0;
}

bool override_redirect(unsigned long window)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display(), window, &attributes) && attributes.override_redirect;
}

MoveWatch::MoveWatch(unsigned long window) : window_(window)
{
    XSelectInput(display(), window_, StructureNotifyMask);
    XSync(display(), False);
    start_ = std::chrono::steady_clock::now();
}

MoveWatch::~MoveWatch()
{
    XSelectInput(display(), window_, NoEventMask);
    XSync(display(), False);
}

std::optional<std::chrono::milliseconds> MoveWatch::until_y(int y, std::chrono::milliseconds limit)
{
    return until_placed([y](int, int at) { return at == y; }, limit);
}

std::optional<std::chrono::milliseconds> MoveWatch::until_off_y(int y, std::chrono::milliseconds limit)
{
    return until_placed([y](int, int at) { return at != y; }, limit);
}

std::optional<std::chrono::microseconds> MoveWatch::tick_now(int count, std::chrono::milliseconds limit)
{
    std::vector<std::chrono::steady_clock::time_point> moves;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (static_cast<int>(moves.size()) <= count && std::chrono::steady_clock::now() < end) {
        while (XPending(display())) {
            XEvent event;
            XNextEvent(display(), &event);
            if (event.type == ConfigureNotify && event.xconfigure.window == window_)
                moves.push_back(std::chrono::steady_clock::now());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (static_cast<int>(moves.size()) <= count)
        return std::nullopt;
    std::vector<std::chrono::microseconds> gaps;
    for (std::size_t i = 1; i < moves.size(); ++i)
        gaps.push_back(std::chrono::duration_cast<std::chrono::microseconds>(moves[i] - moves[i - 1]));
    std::nth_element(gaps.begin(), gaps.begin() + static_cast<long>(gaps.size() / 2), gaps.end());
    return gaps[gaps.size() / 2];
}

std::optional<std::chrono::milliseconds> MoveWatch::until_placed(const std::function<bool(int x, int y)>& placed,
                                                                 std::chrono::milliseconds limit)
{
    const auto end = start_ + limit;
    while (std::chrono::steady_clock::now() < end) {
        while (XPending(display())) {
            XEvent event;
            XNextEvent(display(), &event);
            if (event.type == ConfigureNotify && event.xconfigure.window == window_
                && placed(event.xconfigure.x, event.xconfigure.y))
                return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::nullopt;
}

} // namespace e2e
