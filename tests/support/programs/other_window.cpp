// Another program's window, for the tests of the Windows desktop. Its commands come on standard
// input, one a line; each is answered "done" on standard output once carried out:
//   at L T R B    a captioned window at that rectangle, in front
//   fullscreen    the window without its frame, covering its monitor, in front
// It closes its window and ends when its standard input ends.
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace {

constexpr UINT COMMAND = WM_APP + 1;

void place(HWND window, LONG style, const RECT& r)
{
    SetWindowLongW(window, GWL_STYLE, style | WS_VISIBLE);
    SetWindowPos(window, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_FRAMECHANGED | SWP_SHOWWINDOW);
}

void carry_out(HWND window, const std::string& line)
{
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    if (verb == "at") {
        RECT r{};
        in >> r.left >> r.top >> r.right >> r.bottom;
        place(window, WS_OVERLAPPEDWINDOW, r);
    } else if (verb == "fullscreen") {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
        place(window, WS_POPUP, monitor.rcMonitor);
    }
    SetForegroundWindow(window);
    std::printf("done\n");
    std::fflush(stdout);
}

} // namespace

int main()
{
    WNDCLASSW c{};
    c.lpfnWndProc = DefWindowProcW;
    c.hInstance = GetModuleHandleW(nullptr);
    c.lpszClassName = L"PinchletOtherWindow";
    c.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClassW(&c);
    HWND window = CreateWindowExW(0, c.lpszClassName, L"Another program", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                  nullptr, c.hInstance, nullptr);
    const DWORD gui_thread = GetCurrentThreadId();
    std::thread reader([gui_thread] {
        std::string line;
        while (std::getline(std::cin, line))
            PostThreadMessageW(gui_thread, COMMAND, 0, reinterpret_cast<LPARAM>(new std::string(line)));
        PostThreadMessageW(gui_thread, WM_QUIT, 0, 0);
    });
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == COMMAND && !message.hwnd) {
            std::unique_ptr<std::string> line(reinterpret_cast<std::string*>(message.lParam));
            carry_out(window, *line);
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DestroyWindow(window);
    reader.join();
    return 0;
}
