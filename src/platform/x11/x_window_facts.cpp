#include "platform/x11/x_window_facts.h"

#include "platform/desktop_parsing.h"
#include "platform/x11/x_window_props.h"

#include <X11/Xatom.h>

#include <algorithm>

namespace {

// One window through Xlib, a round trip per request; nothing when it has gone.
std::optional<XWindowFacts> window_facts(Window window, Window root)
{
    Display* display = x_display();
    XWindowAttributes attributes;
    if (!xlib().GetWindowAttributes(display, window, &attributes))
        return std::nullopt;
    XWindowFacts facts;
    Window child = 0;
    if (!xlib().TranslateCoordinates(display, window, root, 0, 0, &facts.x, &facts.y, &child))
        return std::nullopt;
    facts.viewable = attributes.map_state == IsViewable;
    facts.width = attributes.width;
    facts.height = attributes.height;
    facts.border = attributes.border_width;
    facts.title = x_window_title(window).value_or("");
    auto extents = x_property_values(window, x_atom("_NET_FRAME_EXTENTS"), XA_CARDINAL, 4);
    std::copy_n(extents.begin(), std::min<std::size_t>(extents.size(), 4), facts.extents.begin());
    return facts;
}

} // namespace

std::optional<Platform> x_platform_of(const XWindowFacts& facts)
{
    if (!facts.viewable || title_excluded(facts.title))
        return std::nullopt;
    int e[4];
    for (int i = 0; i < 4; ++i)
        e[i] = static_cast<int>(std::min<unsigned long>(facts.extents[i], 4096));
    auto [left, right, top, bottom] = e;
    int border = facts.border;
    return platform_of(facts.x - border - left, facts.y - border - top, facts.width + 2 * border + left + right,
                       facts.height + 2 * border + top + bottom);
}

std::vector<XWindowFacts> x_client_facts(Window root)
{
    if (auto pipelined = x_client_facts_pipelined(root))
        return std::move(*pipelined);
    return x_client_facts_one_by_one(root);
}

std::vector<XWindowFacts> x_client_facts_one_by_one(Window root)
{
    std::vector<XWindowFacts> all;
    x_checked([&] {
        for (Window window : x_property_values(root, x_atom("_NET_CLIENT_LIST"), XA_WINDOW, X_MAX_CLIENTS))
            if (auto facts = window_facts(window, root))
                all.push_back(std::move(*facts));
    });
    return all;
}
