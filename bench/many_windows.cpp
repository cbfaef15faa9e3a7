// A desktop with many managed windows for the harness. Usage:
//   many_windows N
// Maps a window "bench-perch" (600,400 480x300) for the pet to stand on and N-1 small windows
// spread over the rest of the screen, waits until the window manager lists them all, prints
// "ready" and stays until it is ended.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

Window open_window(Display* d, int x, int y, int w, int h, const std::string& title)
{
    Window win = XCreateSimpleWindow(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(w), static_cast<unsigned>(h),
                                     0, 0, 0xdddddd);
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = x, hints.y = y, hints.width = w, hints.height = h;
    XSetWMNormalHints(d, win, &hints);
    XStoreName(d, win, title.c_str());
    XMapWindow(d, win);
    return win;
}

std::vector<Window> listed(Display* d)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_CLIENT_LIST", False), 0, 65536, False, XA_WINDOW,
                       &type, &format, &count, &after, &data);
    std::vector<Window> all;
    if (data && type == XA_WINDOW && format == 32)
        all.assign(reinterpret_cast<Window*>(data), reinterpret_cast<Window*>(data) + count);
    if (data)
        XFree(data);
    return all;
}

} // namespace

int main(int argc, char** argv)
{
    const int n = argc > 1 ? std::atoi(argv[1]) : 0;
    Display* d = XOpenDisplay(nullptr);
    if (!d || n < 1) {
        std::fprintf(stderr, "usage: many_windows N (on an X display)\n");
        return 64;
    }
    std::vector<Window> mine{open_window(d, 600, 400, 480, 300, "bench-perch")};
    // The others keep away from the perch and from the ground, in rows along the top.
    for (int i = 1; i < n; ++i)
        mine.push_back(
            open_window(d, (i * 97) % 1700, 20 + (i * 13) % 240, 120, 60, "bench-window " + std::to_string(i)));
    XSync(d, False);
    for (int tries = 0; tries < 600; ++tries, usleep(50000)) {
        auto all = listed(d);
        if (std::all_of(mine.begin(), mine.end(),
                        [&](Window w) { return std::find(all.begin(), all.end(), w) != all.end(); }))
            break;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;)
        pause();
}
