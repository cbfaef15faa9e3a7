#include "platform/sway_tree.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "platform/window_list_json.h"

namespace {

using nlohmann::json;

std::optional<ScreenRect> rect(const json& node, const char* key)
{
    const auto it = node.find(key);
    if (it == node.end() || !it->is_object())
        return std::nullopt;
    const auto x = window_list_coordinate(it->value("x", json()), false),
               y = window_list_coordinate(it->value("y", json()), false),
               w = window_list_coordinate(it->value("width", json()), true),
               h = window_list_coordinate(it->value("height", json()), true);
    if (!x || !y || !w || !h)
        return std::nullopt;
    return ScreenRect{*x, *y, *w, *h};
}

bool flag(const json& node, const char* key, bool otherwise)
{
    const auto it = node.find(key);
    return it != node.end() && it->is_boolean() ? it->get<bool>() : otherwise;
}

bool tabs_or_stack(const json& container)
{
    const auto layout = container.find("layout");
    return layout != container.end() && (*layout == "tabbed" || *layout == "stacked");
}

// A node that holds a window (sway gives views, and only views, a process id), in `parent`;
// nothing for the other nodes (outputs, workspaces, split containers) and for a window of another
// form.
std::optional<CompositorWindow> window(const json& node, const json& parent)
{
    const auto frame = rect(node, "rect");
    if (!frame)
        return std::nullopt;
    CompositorWindow w;
    w.frame = *frame;
    const auto over = rect(parent, "rect");
    if (over && tabs_or_stack(parent) && over->y <= frame->y) {
        // Its container's tabs, or stacked title bars, are drawn above it.
        w.frame.height += frame->y - over->y;
        w.frame.y = over->y;
    } else if (const auto deco = rect(node, "deco_rect"); deco && deco->height > 0) {
        // Its title bar is drawn above the rectangle sway gives.
        w.frame.y -= deco->height;
        w.frame.height += deco->height;
    }
    const auto name = node.find("name");
    w.title = name != node.end() && name->is_string() ? name->get<std::string>() : std::string();
    w.minimized = !flag(node, "visible", true);
    const auto mode = node.find("fullscreen_mode");
    w.fullscreen = mode != node.end() && mode->is_number() && mode->get<double>() != 0;
    w.focused = flag(node, "focused", false);
    return w;
}

class Walk {
public:
    explicit Walk(long long own_pid) : own_pid_(own_pid) { }

    void node(const json& n, const json& parent, int depth)
    {
        if (!n.is_object() || depth > MAX_SWAY_TREE_DEPTH || windows_.size() == MAX_WINDOW_LIST_ENTRIES)
            return;
        const auto pid = n.find("pid");
        if (pid != n.end() && pid->is_number()) {
            if (pid->get<double>() != static_cast<double>(own_pid_))
                if (auto w = window(n, parent))
                    windows_.push_back(std::move(*w));
            return;
        }
        for (const char* children : {"nodes", "floating_nodes"}) {
            const auto it = n.find(children);
            if (it != n.end() && it->is_array())
                for (const json& child : *it)
                    node(child, n, depth + 1);
        }
    }

    std::vector<CompositorWindow> windows() && { return std::move(windows_); }

private:
    long long own_pid_;
    std::vector<CompositorWindow> windows_;
};

} // namespace

std::optional<std::vector<CompositorWindow>> parse_sway_tree(std::string_view text, long long own_pid)
{
    const auto doc = json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("nodes"))
        return std::nullopt;
    Walk walk(own_pid);
    walk.node(doc, json::object(), 0);
    return std::move(walk).windows();
}
