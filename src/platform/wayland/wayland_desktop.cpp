#include "platform/wayland/wayland_desktop.h"

#include <QString>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <utility>

#include "core/error_log.h"
#include "platform/private_dir.h"
#include "platform/wayland/kwin_script_windows.h"
#include "platform/wayland/shell_extension_windows.h"
#include "platform/wayland/sway_ipc_windows.h"
#include "platform/wayland/window_source.h"

namespace {

class WaylandDesktop : public Desktop {
public:
    WaylandDesktop(std::unique_ptr<Desktop> x11, std::unique_ptr<WindowSource> source)
        : x11_(std::move(x11)), source_(std::move(source))
    {
        source_->start([this](std::optional<std::vector<CompositorWindow>> windows) { told(std::move(windows)); },
                       [this](const std::string& text) { notice(text); });
    }

    double idle_seconds() override { return x11_->idle_seconds(); }
    void set_cursor_pos(double x, double y) override { x11_->set_cursor_pos(x, y); }
    bool moves_pointer() override { return x11_->moves_pointer(); }
    std::vector<Monitor> monitor_heads() override { return x11_->monitor_heads(); }

    std::string foreground_title() override
    {
        {
            std::lock_guard lock(mutex_);
            if (windows_)
                return compositor_focused_title(*windows_);
        }
        return x11_->foreground_title();
    }

    std::vector<Platform> window_platforms() override
    {
        source_->refresh();
        {
            std::lock_guard lock(mutex_);
            if (windows_)
                return compositor_platforms(*windows_);
        }
        return x11_->window_platforms();
    }

    std::optional<ScreenRect> fullscreen_front() override
    {
        {
            std::lock_guard lock(mutex_);
            if (windows_)
                return compositor_fullscreen_front(*windows_);
        }
        return x11_->fullscreen_front();
    }

    // The compositor's changes are told as they come; the X11 windows' as the X desktop can.
    bool watch_changes(std::function<void()> changed) override
    {
        changed_ = changed;
        return x11_->watch_changes(std::move(changed));
    }

    bool tells_moves() override { return source_->tells_moves(); }

    void on_notice(std::function<void(const std::string&)> tell) override
    {
        tell_ = std::move(tell);
        if (!pending_notice_.empty())
            tell_(std::exchange(pending_notice_, {}));
    }

private:
    void told(std::optional<std::vector<CompositorWindow>> windows)
    {
        {
            std::lock_guard lock(mutex_);
            if (windows_ == windows)
                return;
            windows_ = std::move(windows);
        }
        if (changed_)
            changed_();
    }

    void notice(const std::string& text)
    {
        if (tell_)
            tell_(text);
        else
            pending_notice_ = text;
    }

    std::unique_ptr<Desktop> x11_;
    std::unique_ptr<WindowSource> source_;
    std::mutex mutex_; // windows_ is read by workers (the focused title)
    std::optional<std::vector<CompositorWindow>> windows_;
    std::function<void()> changed_;
    std::function<void(const std::string&)> tell_;
    std::string pending_notice_;
};

} // namespace

std::unique_ptr<Desktop> with_window_source(std::unique_ptr<Desktop> x11, std::unique_ptr<WindowSource> source)
{
    return std::make_unique<WaylandDesktop>(std::move(x11), std::move(source));
}

std::unique_ptr<Desktop> with_compositor_windows(std::unique_ptr<Desktop> x11)
{
    log_err("desktop", "A Wayland session: the pet leaves the pointer alone there.");
    // sway names its socket to the programs it starts, whatever desktop they were told of.
    std::error_code no_socket;
    if (const char* sway = std::getenv("SWAYSOCK"); sway && std::filesystem::is_socket(sway, no_socket))
        return with_window_source(std::move(x11), std::make_unique<SwayIpcWindows>(sway));
    const char* current = std::getenv("XDG_CURRENT_DESKTOP");
    const QString desktop = QString::fromUtf8(current ? current : "");
    if (desktop.contains("GNOME", Qt::CaseInsensitive))
        return with_window_source(std::move(x11), std::make_unique<ShellExtensionWindows>());
    if (desktop.contains("KDE", Qt::CaseInsensitive)) {
        const std::filesystem::path dir = make_private_temp_dir("pinchlet-kwin");
        if (!dir.empty())
            return with_window_source(std::move(x11), std::make_unique<KWinScriptWindows>(dir));
    }
    log_err("desktop",
            "A Wayland session whose compositor does not tell the pet its windows: it stands only on the "
            "windows of X11 programs there.");
    return x11;
}
