// With the window manager gone, nothing but the pet keeps its windows above the others: a window
// mapped or raised afterwards goes to the top of the stack, and the pet puts its own back above.

#include "pet_process.h"

// After every other header: X11 defines None, Bool, Status and more.
#include <X11/Xlib.h>

using namespace std::chrono_literals;

namespace {

// The root's children from the bottom of the stack to the top.
std::vector<::Window> stack(Display* d)
{
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<::Window> order;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count))
        order.assign(children, children + count);
    if (children)
        XFree(children);
    return order;
}

// The viewable child of the root titled `title`, or 0.
::Window titled(Display* d, const std::string& title)
{
    for (::Window w : stack(d)) {
        XWindowAttributes a{};
        char* name = nullptr;
        const bool found = XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable && XFetchName(d, w, &name)
            && name && title == name;
        if (name)
            XFree(name);
        if (found)
            return w;
    }
    return 0;
}

bool above(Display* d, ::Window window, ::Window other)
{
    const auto order = stack(d);
    const auto a = std::find(order.begin(), order.end(), window), b = std::find(order.begin(), order.end(), other);
    return a != order.end() && b != order.end() && a > b;
}

} // namespace

class NoWindowManagerTest : public xdesk::XDesktopTest { };

TEST_F(NoWindowManagerTest, WindowsMappedOrRaisedAfterTheWindowManagerHasGoneStayBelowTheCrab)
{
    e2e::OwnXServer server("Xvfb", {"-screen", "0", "1920x1080x24"});
    ASSERT_TRUE(server.ok());
    e2e::OwnProgram manager({"openbox", "--sm-disable"}, server.display());
    ASSERT_TRUE(e2e::eventually(60s, [&] {
        return !xdesk::capture({"env", "DISPLAY=" + server.display(), "wmctrl", "-m"}).empty();
    })) << "openbox did not start";
    e2e::ignore_x_errors();
    Display* d = XOpenDisplay(server.display().c_str());
    ASSERT_NE(d, nullptr);
    e2e::PetProcess pet;
    pet.start("unix:path=/nonexistent", server.display());
    std::optional<e2e::Window> crab;
    ASSERT_TRUE(e2e::eventually(30s, [&] { return (crab = e2e::main_window(d)).has_value(); }));

    manager.stop();
    // A terminal over the crab's place at the bottom centre.
    e2e::OwnProgram terminal({"xterm", "-T", "cover", "-geometry", "80x24+800+800"}, server.display());
    ::Window cover = 0;
    ASSERT_TRUE(e2e::eventually(60s, [&] { return (cover = titled(d, "cover")) != 0; }));
    EXPECT_TRUE(e2e::eventually(30s, [&] { return above(d, crab->id, cover); })) << "the terminal covers the crab";

    // Raised by another program, the terminal goes below the crab again.
    XRaiseWindow(d, cover);
    XSync(d, False);
    EXPECT_TRUE(e2e::eventually(30s, [&] { return above(d, crab->id, cover); })) << "the raised terminal covers it";
    EXPECT_TRUE(pet.running());
    XCloseDisplay(d);
}
