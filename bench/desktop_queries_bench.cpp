// The cost of one desktop query on the real X display named by DISPLAY (run it under Xvfb with
// a window manager). Compare with the tools, which start a process each. BM_WindowPlatforms/N
// opens N windows of its own first and waits until the window manager lists them.
#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/desktop.h"
#include "platform/x11/tool_desktop.h"
#include "platform/x11/xlib.h"

namespace {

template <typename Query> void run(benchmark::State& state, Desktop& desktop, Query query)
{
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("DISPLAY is unset");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(query(desktop));
}

Desktop& direct()
{
    static auto desktop = make_desktop();
    return *desktop;
}

Desktop& tools()
{
    static ToolDesktop desktop;
    return desktop;
}

// Titled top-level windows on a connection of the benchmark's own, mapped and managed by the
// window manager; closing the connection ends them. The calls the program itself never makes are
// looked up in the same libX11.
class OwnWindows {
public:
    explicit OwnWindows(int count)
    {
        void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        auto create = reinterpret_cast<decltype(&::XCreateSimpleWindow)>(dlsym(x11, "XCreateSimpleWindow"));
        auto map = reinterpret_cast<decltype(&::XMapWindow)>(dlsym(x11, "XMapWindow"));
        display_ = x.OpenDisplay(nullptr);
        if (!display_ || !create || !map)
            return;
        Window root = (x.DefaultRootWindow)(display_);
        Atom name = x.InternAtom(display_, "_NET_WM_NAME", False), utf8 = x.InternAtom(display_, "UTF8_STRING", False);
        Window w = 0;
        for (int i = 0; i < count; ++i) {
            // Placed where asked (the window manager's search for a free place grows with the count).
            long hints[18] = {USPosition | USSize, (i * 37) % 1500, 10 + (i * 53) % 700, 200 + i % 200, 100 + i % 150};
            w = create(display_, root, int(hints[1]), int(hints[2]), unsigned(hints[3]), unsigned(hints[4]), 0, 0, 0);
            x.ChangeProperty(display_, w, XA_WM_NORMAL_HINTS, XA_WM_SIZE_HINTS, 32, PropModeReplace,
                             reinterpret_cast<const unsigned char*>(hints), 18);
            std::string title = "bench window " + std::to_string(i);
            x.ChangeProperty(display_, w, name, utf8, 8, PropModeReplace,
                             reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
            map(display_, w);
        }
        x.Sync(display_, False);
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
             !managed_ && std::chrono::steady_clock::now() < end;) {
            managed_ = lists(root, w);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~OwnWindows()
    {
        if (display_)
            x.CloseDisplay(display_);
    }
    bool ok() const { return managed_; }

private:
    // Whether the window manager lists this window (it takes them in the order they were mapped).
    bool lists(Window root, Window window)
    {
        Atom type = 0;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        x.GetWindowProperty(display_, root, x.InternAtom(display_, "_NET_CLIENT_LIST", False), 0, 65536, False,
                            XA_WINDOW, &type, &format, &n, &after, &data);
        auto* windows = reinterpret_cast<Window*>(data);
        bool found = data && format == 32 && std::find(windows, windows + n, window) != windows + n;
        if (data)
            x.Free(data);
        return found;
    }

    const Xlib& x = xlib();
    Display* display_ = nullptr;
    bool managed_ = false;
};

void BM_WindowPlatforms(benchmark::State& s)
{
    if (!std::getenv("DISPLAY") || !xlib().has_core()) {
        s.SkipWithError("needs DISPLAY and libX11");
        return;
    }
    OwnWindows windows(static_cast<int>(s.range(0)));
    if (!windows.ok()) {
        s.SkipWithError("the window manager did not list the windows");
        return;
    }
    run(s, direct(), [](Desktop& d) { return d.window_platforms(); });
}
void BM_IdleSeconds(benchmark::State& s)
{
    run(s, direct(), [](Desktop& d) { return d.idle_seconds(); });
}
void BM_ForegroundTitle(benchmark::State& s)
{
    run(s, direct(), [](Desktop& d) { return d.foreground_title(); });
}
void BM_ToolWindowPlatforms(benchmark::State& s)
{
    run(s, tools(), [](Desktop& d) { return d.window_platforms(); });
}

BENCHMARK(BM_WindowPlatforms)->Arg(10)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleSeconds);
BENCHMARK(BM_ForegroundTitle);
BENCHMARK(BM_ToolWindowPlatforms)->Iterations(50);

} // namespace

BENCHMARK_MAIN();
