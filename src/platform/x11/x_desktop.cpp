#include <QSocketNotifier>

#include "platform/x11/tool_desktop.h"

#include "core/error_log.h"
#include "platform/desktop_parsing.h"
#include "platform/wayland/wayland_desktop.h"
#include "platform/x11/session_bus_idle.h"
#include "platform/x11/x_heads.h"
#include "platform/x11/x_window_facts.h"
#include "platform/x11/x_window_model.h"
#include "platform/x11/x_window_props.h"

#include <X11/Xatom.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

bool env_set(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// A Wayland session: the pet runs through XWayland, sees only the windows of X11 programs and
// cannot move the user's pointer.
bool wayland_session()
{
    const char* type = std::getenv("XDG_SESSION_TYPE");
    return (type && std::string(type) == "wayland") || env_set("WAYLAND_DISPLAY");
}

// The desktop queries asked of the X server on the program's own connection: no child process,
// a few round trips each; the window tops come from a model kept by X events when the window
// manager lists its clients. Windows that are not viewable (minimised, on another desktop) give no
// window top, and each window's top is the top of its frame. The tools remain the fallback for
// the idle time when the server lacks the screen-saver extension and no compositor on the
// session bus tells it.
class XDesktop : public Desktop {
public:
    XDesktop() : display_(x_display()), root_((xlib().DefaultRootWindow)(display_))
    {
        std::lock_guard lock(x_mutex());
        int event_base = 0, error_base = 0;
        if (xlib().has_screensaver() && xlib().ScreenSaverQueryExtension(display_, &event_base, &error_base))
            saver_ = xlib().ScreenSaverAllocInfo();
    }

    ~XDesktop() override
    {
        x_on_events_read_in({});
        if (saver_)
            (xlib().Free)(saver_);
    }
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    double idle_seconds() override
    {
        if (!saver_) {
            // Without a session bus libdbus would start one of its own: it is asked only when
            // the session has one.
            if (!bus_idle_ && env_set("DBUS_SESSION_BUS_ADDRESS"))
                bus_idle_.emplace();
            if (auto idle = bus_idle_ ? bus_idle_->idle_seconds() : std::nullopt)
                return *idle;
            return tools_.idle_seconds();
        }
        std::lock_guard lock(x_mutex());
        double idle = 0.0;
        x_checked([&] {
            if (xlib().ScreenSaverQueryInfo(display_, root_, saver_))
                idle = static_cast<double>(saver_->idle) / 1000.0;
        });
        return idle;
    }

    std::string foreground_title() override
    {
        std::lock_guard lock(x_mutex());
        std::string title;
        x_checked([&] {
            auto active = x_property_values(root_, x_atom("_NET_ACTIVE_WINDOW"), XA_WINDOW, 1);
            if (!active.empty() && active[0] != 0)
                title = x_window_title(active[0]).value_or("");
        });
        return title;
    }

    std::vector<Platform> window_platforms() override
    {
        std::lock_guard lock(x_mutex());
        std::vector<Platform> platforms;
        XWindowModel* model = x_window_model();
        for (const XWindowFacts& facts : model ? model->clients() : x_client_facts(root_))
            if (auto platform = x_platform_of(facts))
                platforms.push_back(*platform);
        return platforms;
    }

    std::optional<ScreenRect> fullscreen_front() override
    {
        std::lock_guard lock(x_mutex());
        XWindowModel* model = x_window_model();
        return model ? model->fullscreen_front() : std::nullopt;
    }

    bool moves_pointer() override { return !wayland_; }

    void set_cursor_pos(double x, double y) override
    {
        auto px = pointer_coordinate(x), py = pointer_coordinate(y);
        if (!px || !py)
            return;
        std::lock_guard lock(x_mutex());
        x_checked([&] { xlib().WarpPointer(display_, None, root_, 0, 0, 0, 0, *px, *py); });
    }

    std::vector<Monitor> monitor_heads() override { return x_heads(); }

    // The model's events are taken in as soon as they reach the connection, and as soon as
    // another call on the connection (a round trip of the idle time or of the focused title, on
    // any thread) has read them in before the socket announced them.
    bool watch_changes(std::function<void()> changed) override
    {
        std::lock_guard lock(x_mutex());
        if (!x_window_model())
            return false; // no events to go by: the window list is read afresh each time
        changed_ = std::move(changed);
        const int fd = reinterpret_cast<_XPrivDisplay>(display_)->fd;
        watch_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(watch_.get(), &QSocketNotifier::activated, watch_.get(), [this] { take_changes(); });
        x_on_events_read_in([this] {
            if (!take_posted_.exchange(true))
                QMetaObject::invokeMethod(
                    watch_.get(), [this] { take_changes(); }, Qt::QueuedConnection);
        });
        return true;
    }

private:
    void take_changes()
    {
        take_posted_ = false;
        bool changed = false;
        {
            std::lock_guard lock(x_mutex());
            changed = x_window_model()->take_events();
        }
        if (changed)
            changed_();
    }

    Display* display_;
    Window root_;
    XScreenSaverInfo* saver_ = nullptr; // kept while this lives
    const bool wayland_ = wayland_session();
    std::optional<SessionBusIdle> bus_idle_; // made when first needed
    ToolDesktop tools_;
    std::function<void()> changed_;
    std::unique_ptr<QSocketNotifier> watch_;
    std::atomic<bool> take_posted_ = false; // a take of the events read in is on its way
};

} // namespace

std::unique_ptr<Desktop> make_desktop()
{
    // In a Wayland session the compositor tells where the windows are, where it can.
    if (x_display())
        return wayland_session() ? with_compositor_windows(std::make_unique<XDesktop>()) : std::make_unique<XDesktop>();
    return std::make_unique<ToolDesktop>();
}
