#pragma once

// The managed windows kept up to date from X events on the program's own connection: the root's
// _NET_CLIENT_LIST and _NET_ACTIVE_WINDOW, each client's structure (configure, map, unmap,
// destroy), the structure of its frame and the client's title, _NET_FRAME_EXTENTS and
// _NET_WM_STATE. A window's facts are read when it is
// first listed and again only when an event says they changed, so a still desktop costs no
// request at all. Include only from .cpp files of this folder, after Qt.
#include "platform/x11/x_stack_keeper.h"
#include "platform/x11/x_window_facts.h"
#include "platform/x11/xcb_lib.h"

#include <unordered_map>
#include <vector>

class XWindowModel {
public:
    explicit XWindowModel(Window root);

    // The facts of every listed client in the window manager's order, windows that have gone
    // left out; what events say changed is read again first. Hold x_mutex().
    std::vector<XWindowFacts> clients();

    // Takes in the events that have come; reports whether any of them changed the window list or
    // a window's facts, which the next clients() reads again. Without a window manager, puts the
    // program's windows back on top when another's has come above them. Hold x_mutex().
    bool take_events();

    // The focused client's rectangle while it is fullscreen and shown; read again only when
    // the focus, that client's state or, while it is fullscreen, its place has changed. Hold
    // x_mutex().
    std::optional<ScreenRect> fullscreen_front();

    // Requests sent by the model so far.
    unsigned long requests() const { return requests_; }

private:
    // Whether events have said something changed that has not been read again yet.
    bool stale() const { return list_stale_ || any_stale_; }

    struct Entry {
        std::optional<XWindowFacts> facts; // nothing when the window has gone
        Window frame = 0;                  // its top-level ancestor, itself when unframed; 0: to find
        bool stale = true;
    };

    bool note(const XEvent& event);
    bool mark_stale(Window window, bool new_frame);
    bool forget(Window window);
    void refresh();
    void reread_list();
    void find_frames(const std::vector<Window>& clients);
    void select(Window window, unsigned long mask);
    void reread_stale();
    void check_selects();
    void reread_front();

    Window root_;
    std::vector<Window> order_;
    std::unordered_map<Window, Entry> entries_;
    std::unordered_map<Window, Window> owner_; // client or frame -> client
    std::vector<xcb_void_cookie_t> selects_;   // event selections not yet checked
    bool list_stale_ = true, any_stale_ = true;
    Window active_ = 0;               // the focused client, as last read
    std::optional<ScreenRect> front_; // its rectangle while it is fullscreen
    bool front_stale_ = true;
    unsigned long requests_ = 0;
    XStackKeeper keeper_;
    Atom client_list_, net_wm_name_, wm_name_, frame_extents_, active_window_, wm_state_;
};

// The model of the program's own connection, made on first use; nullptr when there is no
// display, xcb is missing or the window manager does not list its clients in _NET_CLIENT_LIST
// (the window list is then read afresh each time). Hold x_mutex().
XWindowModel* x_window_model();
