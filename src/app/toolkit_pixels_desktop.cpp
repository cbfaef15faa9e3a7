#include "app/toolkit_pixels_desktop.h"

#include "platform/device_pixels.h"

namespace {

class ToolkitPixelsDesktop : public Desktop {
public:
    explicit ToolkitPixelsDesktop(std::unique_ptr<Desktop> system) : system_(std::move(system)) { }

    double idle_seconds() override { return system_->idle_seconds(); }
    std::string foreground_title() override { return system_->foreground_title(); }
    bool moves_pointer() override { return system_->moves_pointer(); }
    bool watch_changes(std::function<void()> changed) override { return system_->watch_changes(std::move(changed)); }
    bool tells_moves() override { return system_->tells_moves(); }
    void on_notice(std::function<void(const std::string&)> tell) override { system_->on_notice(std::move(tell)); }

    std::vector<Platform> window_platforms() override
    {
        std::vector<Platform> tops = system_->window_platforms();
        for (Platform& p : tops) {
            const QRect r = from_device(QRect(p.left, p.top, p.right - p.left, 1));
            p = {r.x(), r.x() + r.width(), r.y()};
        }
        return tops;
    }

    std::optional<ScreenRect> fullscreen_front() override
    {
        auto front = system_->fullscreen_front();
        if (front) {
            const QRect r = from_device(QRect(front->x, front->y, front->width, front->height));
            front = ScreenRect{r.x(), r.y(), r.width(), r.height()};
        }
        return front;
    }

    std::vector<Monitor> monitor_heads() override
    {
        std::vector<Monitor> heads = system_->monitor_heads();
        for (Monitor& head : heads) {
            const QRect r = from_device(QRect(head.left, head.top, head.width, head.height));
            head = {r.x(), r.y(), r.width(), r.height()};
        }
        return heads;
    }

    void set_cursor_pos(double x, double y) override
    {
        const QPoint at = to_device(QPoint(static_cast<int>(x), static_cast<int>(y)));
        system_->set_cursor_pos(at.x(), at.y());
    }

private:
    std::unique_ptr<Desktop> system_;
};

} // namespace

std::unique_ptr<Desktop> in_toolkit_pixels(std::unique_ptr<Desktop> system)
{
    if (!system->counts_device_pixels())
        return system;
    return std::make_unique<ToolkitPixelsDesktop>(std::move(system));
}
