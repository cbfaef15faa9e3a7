// The window list read in two round trips however many windows there are: the client list, then
// every request for every window sent at once and the replies collected in order.
#include "platform/x11/x_facts_pipeline.h"
#include "platform/x11/x_window_facts.h"

#include "platform/x11/x_window_props.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

XTextBytes text_of(const xcb_get_property_reply_t* reply)
{
    if (!reply || reply->type == XCB_NONE)
        return {};
    auto* data = static_cast<const char*>(xcb().get_property_value(reply));
    int size = reply->format == 8 ? xcb().get_property_value_length(reply) : 0;
    return {reply->type, reply->format, std::string(data, static_cast<std::size_t>(size))};
}

// The 32-bit values of a property of `type`; empty when it is missing or of another type.
std::vector<std::uint32_t> values_of(const xcb_get_property_reply_t* reply, xcb_atom_t type)
{
    if (!reply || reply->type != type || reply->format != 32)
        return {};
    auto* values = static_cast<const std::uint32_t*>(xcb().get_property_value(reply));
    return {values, values + xcb().get_property_value_length(reply) / 4};
}

} // namespace

XFactsPipeline::XFactsPipeline(xcb_connection_t* c, Window root) : c_(c), root_(static_cast<xcb_window_t>(root))
{
}

xcb_atom_t XFactsPipeline::atom(const char* name)
{
    return static_cast<xcb_atom_t>(x_atom(name));
}

std::vector<std::uint32_t> XFactsPipeline::client_list()
{
    ++requests_;
    auto cookie = x_.get_property(c_, 0, root_, client_list_, XCB_ATOM_WINDOW, 0, X_MAX_CLIENTS);
    return values_of(collect(x_.get_property_reply, c_, cookie).get(), XCB_ATOM_WINDOW);
}

XFactsPipeline::Pending XFactsPipeline::send(xcb_window_t w)
{
    requests_ += 6;
    return {x_.get_window_attributes(c_, w),
            x_.get_geometry(c_, w),
            x_.translate_coordinates(c_, w, root_, 0, 0),
            x_.get_property(c_, 0, w, frame_extents_, XCB_ATOM_CARDINAL, 0, 4),
            x_.get_property(c_, 0, w, net_wm_name_, utf8_, 0, X_MAX_TITLE_LONGS),
            x_.get_property(c_, 0, w, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, X_MAX_TITLE_LONGS)};
}

std::optional<XWindowFacts> XFactsPipeline::receive(const Pending& p)
{
    auto attributes = collect(x_.get_window_attributes_reply, c_, p.attributes);
    auto geometry = collect(x_.get_geometry_reply, c_, p.geometry);
    auto origin = collect(x_.translate_coordinates_reply, c_, p.origin);
    auto extents = collect(x_.get_property_reply, c_, p.extents);
    auto net_wm_name = collect(x_.get_property_reply, c_, p.net_wm_name);
    auto wm_name = collect(x_.get_property_reply, c_, p.wm_name);
    if (!attributes || !geometry || !origin || !origin->same_screen)
        return std::nullopt;
    XWindowFacts facts;
    facts.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    facts.x = origin->dst_x;
    facts.y = origin->dst_y;
    facts.width = geometry->width;
    facts.height = geometry->height;
    facts.border = geometry->border_width;
    auto title = x_net_wm_name_title(text_of(net_wm_name.get()));
    facts.title = title ? *title : x_wm_name_title(text_of(wm_name.get())).value_or("");
    auto e = values_of(extents.get(), XCB_ATOM_CARDINAL);
    std::copy_n(e.begin(), std::min<std::size_t>(e.size(), 4), facts.extents.begin());
    return facts;
}

std::optional<std::vector<XWindowFacts>> x_client_facts_pipelined(Window root)
{
    xcb_connection_t* c = x_xcb_connection();
    if (!c)
        return std::nullopt;
    XFactsPipeline pipeline(c, root);
    std::vector<XFactsPipeline::Pending> pending;
    for (std::uint32_t window : pipeline.client_list())
        pending.push_back(pipeline.send(window));
    std::vector<XWindowFacts> all;
    for (const auto& p : pending)
        if (auto facts = pipeline.receive(p))
            all.push_back(std::move(*facts));
    return all;
}
