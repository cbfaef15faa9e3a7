#pragma once

// The real desktop for integration and end-to-end tests: the X display named by DISPLAY (Xvfb
// with an EWMH window manager such as openbox), xterm windows at known places, and the X tools
// to move them about and read them back.
#include <gtest/gtest.h>

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace xdesk {

// Runs a program (no shell, at most 20 s) and returns its standard output without trailing
// white space; standard error is thrown away.
std::string capture(const std::vector<std::string>& cmd);

// A rectangle on the screen.
struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

// The borders the window manager adds around a window (_NET_FRAME_EXTENTS).
struct FrameExtents {
    int left = 0, right = 0, top = 0, bottom = 0;
};

// Where the pointer is now.
std::pair<int, int> pointer();

// An xterm on the test display, started for a test and ended with it.
class XTerm {
public:
    // Starts `xterm -geometry COLSxROWS+X+Y -T title [extra...]` and waits until the window
    // manager has mapped and framed it. Fails the test (ADD_FAILURE) when it does not show up.
    XTerm(const std::string& title, int x, int y, std::vector<std::string> extra = {}, int cols = 60, int rows = 10);
    ~XTerm();
    XTerm(const XTerm&) = delete;
    XTerm& operator=(const XTerm&) = delete;

    bool ok() const { return !id_.empty(); }
    // The client window's id, in decimal, as xdotool and wmctrl -i take it.
    const std::string& id() const { return id_; }

    FrameExtents extents() const;
    Rect client() const; // the client window on the root, from xwininfo
    Rect frame() const;  // the client grown by the frame extents
    bool viewable() const;

    void activate() const; // gives it the focus and waits for that
    void minimise() const; // and waits until it is unmapped
    void move(int x, int y) const;
    void to_desktop(int n) const; // and waits until it is unmapped
    // Sets a text property to UTF8_STRING bytes as given (they need not be valid UTF-8).
    void set_utf8_property(const std::string& property, const std::string& bytes) const;

private:
    pid_t pid_ = -1;
    std::string id_;
};

// A test that needs the display; skipped with a clear reason when DISPLAY is unset.
class XDesktopTest : public testing::Test {
protected:
    void SetUp() override;
};

} // namespace xdesk
