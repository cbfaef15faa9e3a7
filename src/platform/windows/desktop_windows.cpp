#include <windows.h>

#include <algorithm>
#include <memory>
#include <string_view>

#include "platform/desktop.h"
#include "platform/desktop_parsing.h"
#include "platform/windows/under_wine.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/window_events_windows.h"

namespace {

constexpr int MAX_TITLE = 65536; // longer titles are cut
constexpr DWORD DWMWA_CLOAKED_ATTRIBUTE = 14;
using DwmGetWindowAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, PVOID, DWORD);

std::wstring wide_title(HWND window)
{
    int length = std::min(GetWindowTextLengthW(window), MAX_TITLE);
    if (length <= 0)
        return {};
    std::wstring title(static_cast<std::size_t>(length) + 1, L'\0');
    int got = GetWindowTextW(window, title.data(), length + 1);
    title.resize(static_cast<std::size_t>(std::max(got, 0)));
    return title;
}

// The desktop queries through user32 and kernel32; dwmapi, when the system has it, is loaded at
// run time to leave out cloaked windows (such as those of other virtual desktops).
class WinDesktop : public Desktop {
public:
    WinDesktop()
    {
        if (HMODULE dwm = LoadLibraryW(L"dwmapi.dll"))
            cloaked_attribute_ = reinterpret_cast<DwmGetWindowAttributeFn>(
                reinterpret_cast<void*>(GetProcAddress(dwm, "DwmGetWindowAttribute")));
    }

    double idle_seconds() override
    {
        LASTINPUTINFO info{};
        info.cbSize = sizeof info;
        if (!GetLastInputInfo(&info))
            return 0.0;
        // Unsigned 32-bit arithmetic stays right across the tick count's wrap after 49.7 days.
        DWORD elapsed = GetTickCount() - info.dwTime;
        return static_cast<double>(elapsed) / 1000.0;
    }

    std::string foreground_title() override { return narrow(wide_title(GetForegroundWindow())); }

    std::vector<Platform> window_platforms() override
    {
        Enumeration found{this, {}};
        EnumWindows(&WinDesktop::visit, reinterpret_cast<LPARAM>(&found));
        return found.platforms;
    }

    // The foreground window covers its whole monitor and has no caption (a maximised window
    // keeps its own); the desktop's own windows and the pet's do not count.
    std::optional<ScreenRect> fullscreen_front() override
    {
        HWND window = GetForegroundWindow();
        if (!window || window == GetShellWindow() || window == GetDesktopWindow() || !IsWindowVisible(window)
            || IsIconic(window))
            return std::nullopt;
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == GetCurrentProcessId())
            return std::nullopt;
        wchar_t window_class[32] = {};
        GetClassNameW(window, window_class, 32);
        if (std::wstring_view(window_class) == L"WorkerW" || std::wstring_view(window_class) == L"Progman")
            return std::nullopt;
        if ((GetWindowLongW(window, GWL_STYLE) & WS_CAPTION) == WS_CAPTION)
            return std::nullopt;
        RECT r;
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        HMONITOR on = MonitorFromWindow(window, MONITOR_DEFAULTTONULL);
        if (!on || !GetWindowRect(window, &r) || !GetMonitorInfoW(on, &monitor))
            return std::nullopt;
        const RECT& m = monitor.rcMonitor;
        if (r.left > m.left || r.top > m.top || r.right < m.right || r.bottom < m.bottom)
            return std::nullopt;
        return ScreenRect{m.left, m.top, m.right - m.left, m.bottom - m.top};
    }

    void set_cursor_pos(double x, double y) override
    {
        auto px = pointer_coordinate(x), py = pointer_coordinate(y);
        if (px && py)
            SetCursorPos(*px, *py);
    }

    // Wine (8) sends only the creation of windows among these events: there the window tops and
    // the fullscreen window are asked for again and again, as where the hooks are refused.
    bool watch_changes(std::function<void()> changed) override
    {
        if (under_wine())
            return false;
        events_ = std::make_unique<WindowEvents>(std::move(changed));
        if (!events_->hooked())
            events_.reset();
        return events_ != nullptr;
    }

private:
    struct Enumeration {
        WinDesktop* self;
        std::vector<Platform> platforms;
    };

    static BOOL CALLBACK visit(HWND window, LPARAM param)
    {
        auto* found = reinterpret_cast<Enumeration*>(param);
        try {
            if (auto platform = found->self->platform_of_window(window))
                found->platforms.push_back(*platform);
            return TRUE;
        } catch (...) {
            return FALSE; // keep what was collected so far
        }
    }

    std::optional<Platform> platform_of_window(HWND window) const
    {
        if (!IsWindowVisible(window) || IsIconic(window))
            return std::nullopt;
        std::wstring title = wide_title(window);
        if (title.empty())
            return std::nullopt;
        CharLowerBuffW(title.data(), static_cast<DWORD>(title.size()));
        if (title_excluded(narrow(title)))
            return std::nullopt;
        if (cloaked_attribute_) {
            INT32 cloaked = 0;
            if (SUCCEEDED(cloaked_attribute_(window, DWMWA_CLOAKED_ATTRIBUTE, &cloaked, sizeof cloaked))
                && cloaked != 0)
                return std::nullopt;
        }
        RECT r;
        if (!GetWindowRect(window, &r))
            return std::nullopt;
        return platform_of(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }

    DwmGetWindowAttributeFn cloaked_attribute_ = nullptr;
    std::unique_ptr<WindowEvents> events_;
};

} // namespace

std::unique_ptr<Desktop> make_desktop()
{
    return std::make_unique<WinDesktop>();
}
