#include "platform/compositor_windows.h"

#include "platform/desktop_parsing.h"

#include <algorithm>

namespace {

const CompositorWindow* focused(const std::vector<CompositorWindow>& windows)
{
    const auto it = std::find_if(windows.begin(), windows.end(), [](const CompositorWindow& w) { return w.focused; });
    return it == windows.end() ? nullptr : &*it;
}

} // namespace

std::vector<Platform> compositor_platforms(const std::vector<CompositorWindow>& windows)
{
    std::vector<Platform> platforms;
    for (const CompositorWindow& w : windows) {
        if (w.minimized || title_excluded(w.title))
            continue;
        if (auto platform = platform_of(w.frame.x, w.frame.y, w.frame.width, w.frame.height))
            platforms.push_back(*platform);
    }
    return platforms;
}

std::optional<ScreenRect> compositor_fullscreen_front(const std::vector<CompositorWindow>& windows)
{
    const CompositorWindow* w = focused(windows);
    if (!w || !w->fullscreen || w->minimized)
        return std::nullopt;
    return w->frame;
}

std::string compositor_focused_title(const std::vector<CompositorWindow>& windows)
{
    const CompositorWindow* w = focused(windows);
    return w ? w->title : std::string();
}
