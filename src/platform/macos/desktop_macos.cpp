#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <set>
#include <string>

#include "platform/desktop.h"
#include "platform/desktop_parsing.h"
#include "platform/macos/quartz.h"
#include "platform/run_quiet.h"

namespace {

// Owners (application names, compared exactly) whose windows are never window tops; the last
// one is the process name of a development run.
const std::set<std::string> MAC_SKIP_OWNERS = {
    "Dock",          "Pinchlet",       "Spotlight",     "Wallpaper",      "coreautha",           "WindowServer",
    "WindowManager", "SystemUIServer", "Window Server", "Control Center", "Notification Center", "pinchlet",
};

constexpr uint32_t ON_SCREEN_ONLY = 1u << 0;  // kCGWindowListOptionOnScreenOnly
constexpr uint32_t EXCLUDE_DESKTOP = 1u << 4; // kCGWindowListExcludeDesktopElements
constexpr int32_t HID_SYSTEM_STATE = 1;       // kCGEventSourceStateHIDSystemState
constexpr uint32_t ANY_INPUT = 0xFFFFFFFFu;   // kCGAnyInputEventType
constexpr long NUMBER_DOUBLE = 13;            // kCFNumberDoubleType
constexpr uint32_t UTF8 = 0x08000100;         // kCFStringEncodingUTF8

const char* FRONT_WINDOW_SCRIPT = "tell application \"System Events\"\n"
                                  "set p to first application process whose frontmost is true\n"
                                  "set t to name of p\n"
                                  "try\n"
                                  "set t to t & \" - \" & (name of front window of p)\n"
                                  "end try\n"
                                  "return t\n"
                                  "end tell";

// Reading one window record of CGWindowListCopyWindowInfo.
class WindowRecord {
public:
    WindowRecord(const Quartz& q, CFTypeRef dict) : q_(q), dict_(dict) { }

    std::optional<double> number(CFTypeRef dict, CFTypeRef key) const
    {
        CFTypeRef value = q_.CFDictionaryGetValue(dict, key);
        double out = 0.0;
        if (!value || q_.CFGetTypeID(value) != q_.CFNumberGetTypeID()
            || !q_.CFNumberGetValue(value, NUMBER_DOUBLE, &out) || !std::isfinite(out))
            return std::nullopt;
        return out;
    }

    struct Bounds {
        double x, y, w, h;
    };

    // The bounds of an application's ordinary window (layer 0, not one of the system's).
    std::optional<Bounds> ordinary_bounds() const
    {
        if (q_.CFDictionaryGetValue(dict_, q_.key_layer) && number(dict_, q_.key_layer).value_or(1) != 0)
            return std::nullopt;
        if (MAC_SKIP_OWNERS.count(owner()))
            return std::nullopt;
        CFTypeRef bounds = q_.CFDictionaryGetValue(dict_, q_.key_bounds);
        if (!bounds || q_.CFGetTypeID(bounds) != q_.CFDictionaryGetTypeID())
            return std::nullopt;
        auto x = number(bounds, q_.key_x), y = number(bounds, q_.key_y);
        auto w = number(bounds, q_.key_width), h = number(bounds, q_.key_height);
        if (!x || !y || !w || !h)
            return std::nullopt;
        return Bounds{*x, *y, *w, *h};
    }

    std::optional<Platform> platform() const
    {
        auto b = ordinary_bounds();
        if (!b || !platform_size_ok(b->w, b->h, b->y))
            return std::nullopt;
        auto left = pointer_coordinate(b->x), right = pointer_coordinate(b->x + b->w), top = pointer_coordinate(b->y);
        if (!left || !right || !top)
            return std::nullopt;
        return Platform{*left + 8, *right - 8, *top};
    }

private:
    std::string owner() const
    {
        CFTypeRef value = q_.CFDictionaryGetValue(dict_, q_.key_owner);
        char buf[1024];
        if (!value || q_.CFGetTypeID(value) != q_.CFStringGetTypeID()
            || !q_.CFStringGetCString(value, buf, sizeof buf, UTF8))
            return {};
        return buf;
    }

    const Quartz& q_;
    CFTypeRef dict_;
};

// The desktop queries through Quartz when it can be loaded, with ioreg and osascript for what
// does not need it. Window titles play no part on macOS, and no permission is needed.
class MacDesktop : public Desktop {
public:
    double idle_seconds() override
    {
        if (auto q = quartz()) {
            double idle = q->CGEventSourceSecondsSinceLastEventType(HID_SYSTEM_STATE, ANY_INPUT);
            if (std::isfinite(idle) && idle >= 0.0)
                return idle;
        }
        return parse_ioreg_idle(run_quiet({"ioreg", "-c", "IOHIDSystem"}));
    }

    std::string foreground_title() override { return run_quiet({"osascript", "-e", FRONT_WINDOW_SCRIPT}); }

    std::vector<Platform> window_platforms() override
    {
        std::vector<Platform> platforms;
        auto q = quartz();
        if (!q)
            return platforms;
        CFTypeRef windows = q->CGWindowListCopyWindowInfo(ON_SCREEN_ONLY | EXCLUDE_DESKTOP, 0);
        if (!windows)
            return platforms;
        long count = q->CFArrayGetCount(windows);
        for (long i = 0; i < count; ++i) {
            CFTypeRef dict = q->CFArrayGetValueAtIndex(windows, i);
            if (dict && q->CFGetTypeID(dict) == q->CFDictionaryGetTypeID())
                if (auto platform = WindowRecord(*q, dict).platform())
                    platforms.push_back(*platform);
        }
        q->CFRelease(windows);
        return platforms;
    }

    // The frontmost ordinary window fills a screen in a fullscreen space (the menu bar hidden).
    std::optional<ScreenRect> fullscreen_front() override
    {
        auto q = quartz();
        if (!q)
            return std::nullopt;
        CFTypeRef windows = q->CGWindowListCopyWindowInfo(ON_SCREEN_ONLY | EXCLUDE_DESKTOP, 0);
        if (!windows)
            return std::nullopt;
        std::optional<WindowRecord::Bounds> frontmost;
        long count = q->CFArrayGetCount(windows);
        for (long i = 0; i < count && !frontmost; ++i) {
            CFTypeRef dict = q->CFArrayGetValueAtIndex(windows, i);
            if (dict && q->CFGetTypeID(dict) == q->CFDictionaryGetTypeID())
                frontmost = WindowRecord(*q, dict).ordinary_bounds(); // front to back
        }
        q->CFRelease(windows);
        if (!frontmost)
            return std::nullopt;
        for (const QScreen* screen : QGuiApplication::screens()) {
            const QRect r = screen->geometry();
            if (frontmost->x <= r.x() && frontmost->y <= r.y() && frontmost->x + frontmost->w >= r.x() + r.width()
                && frontmost->y + frontmost->h >= r.y() + r.height())
                return ScreenRect{r.x(), r.y(), r.width(), r.height()};
        }
        return std::nullopt;
    }

    void set_cursor_pos(double x, double y) override
    {
        auto q = quartz();
        if (q && std::isfinite(x) && std::isfinite(y))
            q->CGWarpMouseCursorPosition(QuartzPoint{x, y});
    }

    // Quartz counts in points, as the toolkit does.
    bool counts_device_pixels() override { return false; }
};

} // namespace

std::unique_ptr<Desktop> make_desktop()
{
    return std::make_unique<MacDesktop>();
}
