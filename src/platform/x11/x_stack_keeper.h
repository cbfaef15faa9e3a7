#pragma once

// Without a window manager nothing keeps the pet's unmanaged windows above the others: a window
// mapped or raised goes to the top of the stack. The keeper watches the window manager's check
// window (_NET_SUPPORTING_WM_CHECK); while there is none it watches the root's children, and
// another program's window mapped or raised above the program's own puts those back on top, in
// the order they have among themselves (a dialog of the pet's stays in front of the crab).
// Include only from .cpp files of this folder, after Qt.
#include "platform/x11/xlib.h"

#include <unordered_set>

class XStackKeeper {
public:
    // Looks for the window manager now. Hold x_mutex().
    explicit XStackKeeper(Window root);

    // Takes in one event of the program's connection. Hold x_mutex().
    void note(const XEvent& event);

    // Puts the program's windows back on top when an event has called for it; only on the
    // thread of the windowing toolkit, which knows which windows are the program's. Hold
    // x_mutex().
    void restack_if_due();

    // Whether there is no window manager, as last seen.
    bool unmanaged() const { return unmanaged_; }

private:
    void look_for_manager();
    void restack();

    Window root_;
    Atom check_;
    Window manager_ = 0; // the window manager's check window, watched until it goes
    bool unmanaged_ = false;
    bool due_ = false;
    std::unordered_set<Window> own_; // the program's windows at the last restack
};
