#pragma once

// Top-level windows a test opens on an X connection of its own, placed where it asks (the
// window manager honours a user-given position), and what the window manager makes of them.
// Closing the connection ends them all.
#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "platform/desktop.h"

namespace ownwin {

// Where a window keeps its title: _NET_WM_NAME as UTF8_STRING, or WM_NAME alone as Latin-1
// STRING or as COMPOUND_TEXT. The bytes are stored as given.
enum class TitleIn { net_wm_name, wm_name_string, wm_name_compound };

struct WindowSpec {
    int x = 0, y = 0, width = 300, height = 200;
    std::string title;
    TitleIn title_in = TitleIn::net_wm_name;
};

// The borders the window manager adds (_NET_FRAME_EXTENTS).
struct Extents {
    int left = 0, right = 0, top = 0, bottom = 0;
};

// The window top of a managed window: its frame's top-left corner is where the window asked to
// be (north-west gravity), and the frame adds the extents.
Platform frame_top(const WindowSpec& spec, const Extents& e);

class OwnWindows {
public:
    OwnWindows(); // on the display named by DISPLAY
    ~OwnWindows();
    OwnWindows(const OwnWindows&) = delete;
    OwnWindows& operator=(const OwnWindows&) = delete;

    bool ok() const { return display_ != nullptr; }
    Window open(const WindowSpec& spec); // creates and maps it; sent with the next sync
    void close(Window window);           // destroys it, synced
    Window gone_window();                // the id of a window that existed and is destroyed
    void iconify(Window window);         // asks for it and waits until it is no longer viewable
    // Asks for the window's place and size and waits (at most 10 s) until its client area is
    // there inside the frame.
    bool move_resize(Window window, const WindowSpec& spec);
    void retitle(Window window, const std::string& title); // _NET_WM_NAME, synced

    std::vector<Window> client_list();
    void set_client_list(const std::vector<Window>& windows); // as if the window manager did
    Extents extents(Window window);
    // Waits (at most 30 s) until the window manager lists all of them with their frame extents.
    bool wait_managed(const std::vector<Window>& windows);
    // Waits (at most 10 s) until no window is listed that this connection did not open.
    bool wait_only_own();

private:
    void set_text(Window window, const char* property, const char* type, const std::string& text);
    std::vector<unsigned long> property(Window window, const char* name, Atom type, long max);

    Display* display_ = nullptr;
    Window root_ = 0;
    std::vector<Window> opened_;
};

} // namespace ownwin
