#pragma once

// The real pinchlet binary, run for an end-to-end test on the test display with a per-user
// directory of its own (a development build keeps its files beside its executable, so the
// binary is copied into a fresh directory), and watched from outside.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "eventually.h"
#include "temp_dir.h"
#include "x_desktop.h"

// Xlib's connection to a display (Display), without Xlib's macros in every test.
struct _XDisplay;

namespace e2e {

struct Window {
    unsigned long id = 0;
    xdesk::Rect rect;
};

class PetProcess {
public:
    // Copies the binary into its own directory and writes config.json there.
    explicit PetProcess(const std::string& config_json = "{\n \"name\": \"Tester\"\n}");
    ~PetProcess();
    PetProcess(const PetProcess&) = delete;
    PetProcess& operator=(const PetProcess&) = delete;

    // Starts the pet; the Secret Service is out of reach unless a bus address is given. The pet
    // shows on the test's display unless another is named.
    void start(const std::string& dbus_address = "unix:path=/nonexistent", const std::string& display = "");
    // Waits up to `limit` for the process to end; its exit status, or nothing.
    std::optional<int> wait_exit(std::chrono::milliseconds limit);
    bool running();

    const TempDir& dir() const { return dir_; }
    pid_t pid() const { return pid_; }

private:
    TempDir dir_;
    pid_t pid_ = -1;
};

// An X server of a test's own (Xvfb, or Xephyr nested in the test's display), on the first free
// display number from 180; stopped when it goes away.
class OwnXServer {
public:
    // `program` and its arguments after the display name.
    OwnXServer(const std::string& program, const std::vector<std::string>& args);
    ~OwnXServer();
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    bool ok() const { return pid_ > 0; }
    const std::string& display() const { return display_; }
    void stop(); // ends it now, as at the end of a session

private:
    std::string display_;
    pid_t pid_ = -1;
};

// A program of the test's own (a window manager, an xterm) shown on `display`, its output thrown
// away; ended when it goes away.
class OwnProgram {
public:
    OwnProgram(const std::vector<std::string>& argv, const std::string& display);
    ~OwnProgram();
    OwnProgram(const OwnProgram&) = delete;
    OwnProgram& operator=(const OwnProgram&) = delete;

    bool ok() const { return pid_ > 0; }
    void stop(); // ends it now, as it would be killed, and waits for it

private:
    pid_t pid_ = -1;
};

// The visible windows titled "pinchlet-pet", with their places on the root: on the test's display,
// or on the display of a connection of the test's own.
std::vector<Window> pet_windows();
std::vector<Window> pet_windows(_XDisplay* display);
// The main window (72 x 56 times `ratio`), if mapped.
std::optional<Window> main_window();
// `ratio`: device pixels to one of the toolkit's (2 on a double-density screen).
std::optional<Window> main_window(_XDisplay* display, int ratio = 1);
// The main window as soon as it is mapped, polling every 5 ms up to `limit`.
std::optional<Window> wait_main_window(std::chrono::milliseconds limit, int ratio = 1);
using ::eventually;
// Waits for the greeting the pet says soon after it starts: its bubble shown, then closed (the
// wave that goes with it, which stops any flight, is over by then). False when either does not
// come within `limit`.
bool wait_greeting_over(std::chrono::milliseconds limit);

// The open pop-up menus: unmanaged windows not titled "pinchlet-pet".
std::vector<unsigned long> popups();
// Whether a pop-up menu is open.
bool menu_open();
// Right-clicks the pet and waits until its pop-up menu is mapped; a click that met the desktop
// instead (the pet moved meanwhile) is taken back and made again where the pet is now. False when
// no menu showed.
bool open_menu(const Window& pet);
// Opens the pet's menu and picks the n-th entry that can be chosen with the keyboard (Down n
// times, then Return). False when no menu showed.
bool choose_menu_entry(const Window& pet, int n);
// The same with a right click at (x, y) on the screen (on another window of the pet's).
bool choose_menu_entry_at(int x, int y, int n);

// X errors on the test's own connections are ignored from now on: a window can go between the
// listing and the question about it, and that is no failure.
void ignore_x_errors();
// The test's own connection to the display of $DISPLAY, its errors ignored.
_XDisplay* display();

// The bounding shape of a window, read back from the X server (of the test's display, or of a
// connection of the test's own).
std::vector<xdesk::Rect> shape_of(unsigned long window);
std::vector<xdesk::Rect> shape_of(_XDisplay* display, unsigned long window);
// Whether `window` (with the frame the window manager put around it) stacks in front of `other`.
bool in_front_of(unsigned long window, unsigned long other);
// The top of the window manager's frame around the window titled `title` on `display` (a
// connection of the test's own to it); 0 while there is none.
int frame_top(_XDisplay* d, const std::string& display, const std::string& title);
// Whether the window is override-redirect (not managed by the window manager).
bool override_redirect(unsigned long window);

// Sees every move of a window from the moment it is made, as the X server reports it.
class MoveWatch {
public:
    explicit MoveWatch(unsigned long window);
    ~MoveWatch();
    // How long after the watch began the window was first placed at height y; nothing when it
    // was not within `limit` of the beginning.
    std::optional<std::chrono::milliseconds> until_y(int y, std::chrono::milliseconds limit);
    // The same for the first move away from height y.
    std::optional<std::chrono::milliseconds> until_off_y(int y, std::chrono::milliseconds limit);
    // The same for the first place (x, y) of the window's top-left corner for which `placed` holds;
    // `placed` sees every place before it too, in order.
    std::optional<std::chrono::milliseconds> until_placed(const std::function<bool(int x, int y)>& placed,
                                                          std::chrono::milliseconds limit);
    // The median time between the window's next `count` moves (the pet moves once a tick while
    // it falls or walks): its tick as the machine's load lets it run now. Nothing when the window
    // did not move that often within `limit`.
    std::optional<std::chrono::microseconds> tick_now(int count, std::chrono::milliseconds limit);

private:
    unsigned long window_;
    std::chrono::steady_clock::time_point start_;
};

} // namespace e2e
