#include <QGuiApplication>
#include <QThread>
#include <QWindow>

#include "platform/x11/x_stack_keeper.h"

#include "platform/x11/xcb_lib.h"
#include "platform/x11/x_window_props.h"

#include <X11/Xatom.h>

#include <cstdlib>

namespace {

// Sets the program's own event mask of a window; false when the window does not exist.
bool listen(Window window, unsigned long mask)
{
    xcb_connection_t* c = x_xcb_connection();
    if (!c)
        return false;
    const auto value = static_cast<std::uint32_t>(mask);
    xcb_generic_error_t* error = xcb().request_check(
        c, xcb().change_window_attributes_checked(c, static_cast<xcb_window_t>(window), XCB_CW_EVENT_MASK, &value));
    std::free(error);
    return error == nullptr;
}

} // namespace

XStackKeeper::XStackKeeper(Window root) : root_(root), check_(x_atom("_NET_SUPPORTING_WM_CHECK"))
{
    look_for_manager();
}

void XStackKeeper::look_for_manager()
{
    // A check window left behind by a window manager that has gone no longer exists.
    manager_ = 0;
    x_checked([&] {
        auto check = x_property_values(root_, check_, XA_WINDOW, 1);
        if (!check.empty() && check[0] != 0 && listen(check[0], StructureNotifyMask))
            manager_ = check[0];
    });
    const bool unmanaged = manager_ == 0;
    if (unmanaged == unmanaged_)
        return;
    unmanaged_ = unmanaged;
    // The root's children are watched only while no window manager keeps the order: each move of
    // every window would otherwise wake the program.
    listen(root_, PropertyChangeMask | (unmanaged_ ? SubstructureNotifyMask : 0));
    // What was mapped or raised before the root was watched is put right at once.
    due_ = unmanaged_;
}

void XStackKeeper::note(const XEvent& event)
{
    switch (event.type) {
    case PropertyNotify:
        if (event.xproperty.window == root_ && event.xproperty.atom == check_)
            look_for_manager();
        break;
    case DestroyNotify:
        if (manager_ != 0 && event.xdestroywindow.window == manager_)
            look_for_manager();
        break;
    case MapNotify:
        // Another program's window comes onto the screen on top of the stack.
        due_ = due_
            || (unmanaged_ && event.xmap.event == root_ && !event.xmap.override_redirect
                && !own_.count(event.xmap.window));
        break;
    case ConfigureNotify:
        // Another program's window now right above one of the program's own.
        due_ = due_
            || (unmanaged_ && event.xconfigure.event == root_ && !event.xconfigure.override_redirect
                && !own_.count(event.xconfigure.window) && own_.count(event.xconfigure.above));
        break;
    case CirculateNotify:
        due_ = due_
            || (unmanaged_ && event.xcirculate.event == root_ && event.xcirculate.place == PlaceOnTop
                && !own_.count(event.xcirculate.window));
        break;
    default:
        break;
    }
}

void XStackKeeper::restack_if_due()
{
    if (!due_ || !qGuiApp || QThread::currentThread() != qGuiApp->thread())
        return;
    due_ = false;
    if (unmanaged_)
        restack();
}

void XStackKeeper::restack()
{
    own_.clear();
    for (const QWindow* window : QGuiApplication::allWindows())
        if (window->handle())
            own_.insert(static_cast<Window>(window->winId()));
    Display* display = x_display();
    x_checked([&] {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!xlib().QueryTree(display, root_, &root, &parent, &children, &count))
            return;
        // From the bottom of the stack to the top: each raised in turn keeps their order.
        for (unsigned int i = 0; i < count; ++i)
            if (own_.count(children[i])) {
                XWindowChanges changes{};
                changes.stack_mode = Above;
                xlib().ConfigureWindow(display, children[i], CWStackMode, &changes);
            }
        if (children)
            xlib().Free(children);
    });
}
