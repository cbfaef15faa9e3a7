#include "platform/x11/x_window_model.h"

#include "platform/x11/x_facts_pipeline.h"
#include "platform/x11/x_window_props.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

namespace {

constexpr int MAX_FRAME_DEPTH = 8;
constexpr int MAX_REREADS = 3;

bool window_manager_lists_clients(Window root)
{
    bool listed = false;
    x_checked([&] {
        auto supported = x_property_values(root, x_atom("_NET_SUPPORTED"), XA_ATOM, 4096);
        listed = std::find(supported.begin(), supported.end(), x_atom("_NET_CLIENT_LIST")) != supported.end();
    });
    return listed;
}

} // namespace

XWindowModel::XWindowModel(Window root)
    : root_(root), keeper_(root), client_list_(x_atom("_NET_CLIENT_LIST")), net_wm_name_(x_atom("_NET_WM_NAME")),
      wm_name_(XA_WM_NAME), frame_extents_(x_atom("_NET_FRAME_EXTENTS")), active_window_(x_atom("_NET_ACTIVE_WINDOW")),
      wm_state_(x_atom("_NET_WM_STATE"))
{
    select(root_, PropertyChangeMask | (keeper_.unmanaged() ? SubstructureNotifyMask : 0));
    check_selects();
}

std::vector<XWindowFacts> XWindowModel::clients()
{
    take_events();
    // Events that came while the facts were read are read again at once, a few rounds at most: a
    // window changing all the time is read again at the next call.
    for (int round = 0; round < MAX_REREADS && stale(); ++round) {
        // The sync at the end brings in the errors of windows that went while they were read.
        x_checked([&] { refresh(); });
        take_events();
    }
    std::vector<XWindowFacts> all;
    for (Window w : order_)
        if (auto it = entries_.find(w); it != entries_.end() && it->second.facts)
            all.push_back(*it->second.facts);
    return all;
}

bool XWindowModel::take_events()
{
    Display* display = x_display();
    bool changed = false;
    while (xlib().Pending(display)) {
        XEvent event;
        xlib().NextEvent(display, &event);
        keeper_.note(event);
        changed = note(event) || changed;
    }
    keeper_.restack_if_due();
    return changed;
}

bool XWindowModel::note(const XEvent& event)
{
    Window window = event.xany.window; // for structure events, the window that was watched
    // The focused client's own changes; its place matters only while it is fullscreen.
    const auto owner = owner_.find(window);
    const bool of_active = owner != owner_.end() && owner->second == active_;
    switch (event.type) {
    case PropertyNotify:
        if (window == root_) {
            const bool listed = event.xproperty.atom == client_list_;
            const bool focus = event.xproperty.atom == active_window_;
            list_stale_ = list_stale_ || listed;
            front_stale_ = front_stale_ || focus;
            return listed || focus;
        }
        if (event.xproperty.atom == wm_state_ && of_active) {
            front_stale_ = true;
            return true;
        }
        if (event.xproperty.atom == net_wm_name_ || event.xproperty.atom == wm_name_
            || event.xproperty.atom == frame_extents_)
            return mark_stale(window, false);
        return false;
    case ReparentNotify:
        front_stale_ = front_stale_ || (of_active && front_);
        return mark_stale(window, true);
    case DestroyNotify:
        front_stale_ = front_stale_ || of_active;
        return forget(window);
    case ConfigureNotify:
    case MapNotify:
    case UnmapNotify:
        front_stale_ = front_stale_ || (of_active && front_);
        return mark_stale(window, false);
    default:
        return false;
    }
}

bool XWindowModel::mark_stale(Window window, bool new_frame)
{
    auto it = owner_.find(window);
    if (it == owner_.end())
        return false;
    Entry& entry = entries_[it->second];
    entry.stale = any_stale_ = true;
    if (new_frame && entry.frame != it->second) {
        owner_.erase(entry.frame);
        entry.frame = 0;
    }
    return true;
}

bool XWindowModel::forget(Window window)
{
    auto it = owner_.find(window);
    if (it == owner_.end())
        return false;
    const Window client = it->second;
    if (window != client) // its frame: the client is framed anew, or has gone too
        return mark_stale(window, true);
    // The id may come back as another window: it is watched afresh when a new list holds it.
    owner_.erase(entries_[client].frame);
    owner_.erase(client);
    entries_.erase(client);
    return true;
}

void XWindowModel::refresh()
{
    if (list_stale_)
        reread_list();
    std::vector<Window> unframed;
    for (const auto& [w, entry] : entries_)
        if (entry.frame == 0)
            unframed.push_back(w);
    find_frames(unframed);
    reread_stale();
    check_selects();
}

void XWindowModel::reread_list()
{
    list_stale_ = false;
    XFactsPipeline pipeline(x_xcb_connection(), root_);
    auto listed = pipeline.client_list();
    requests_ += pipeline.requests();
    std::vector<Window> now(listed.begin(), listed.end()), fresh;
    const std::unordered_set<Window> listed_now(now.begin(), now.end());
    for (Window w : now)
        if (!entries_.count(w))
            fresh.push_back(w);
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!listed_now.count(it->first)) {
            owner_.erase(it->first);
            owner_.erase(it->second.frame);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    order_ = std::move(now);
    // Watched before it is read, so that no change between the read and the watch is missed.
    for (Window w : fresh) {
        select(w, PropertyChangeMask | StructureNotifyMask);
        owner_[w] = w;
        entries_[w] = Entry{};
        any_stale_ = true;
    }
}

void XWindowModel::find_frames(const std::vector<Window>& clients)
{
    xcb_connection_t* c = x_xcb_connection();
    std::vector<std::pair<Window, Window>> walking; // client, the window reached so far
    for (Window w : clients)
        walking.emplace_back(w, w);
    for (int depth = 0; depth < MAX_FRAME_DEPTH && !walking.empty(); ++depth) {
        std::vector<xcb_query_tree_cookie_t> cookies;
        for (auto [client, at] : walking)
            cookies.push_back(xcb().query_tree(c, static_cast<xcb_window_t>(at)));
        requests_ += cookies.size();
        std::vector<std::pair<Window, Window>> next;
        for (std::size_t i = 0; i < walking.size(); ++i) {
            auto [client, at] = walking[i];
            auto tree = collect(xcb().query_tree_reply, c, cookies[i]);
            if (tree && tree->parent != root_ && tree->parent != XCB_NONE) {
                next.emplace_back(client, tree->parent);
                continue;
            }
            entries_[client].frame = at;
            if (at != client) {
                select(at, StructureNotifyMask);
                owner_[at] = client;
            }
        }
        walking = std::move(next);
    }
}

void XWindowModel::select(Window window, unsigned long mask)
{
    auto value = static_cast<std::uint32_t>(mask);
    selects_.push_back(xcb().change_window_attributes_checked(x_xcb_connection(), static_cast<xcb_window_t>(window),
                                                              XCB_CW_EVENT_MASK, &value));
    ++requests_;
}

void XWindowModel::check_selects()
{
    // The error of a window that has gone ends here: Xlib would not know the request it answers.
    for (auto cookie : selects_)
        std::free(xcb().request_check(x_xcb_connection(), cookie));
    selects_.clear();
}

void XWindowModel::reread_stale()
{
    any_stale_ = false;
    XFactsPipeline pipeline(x_xcb_connection(), root_);
    std::vector<std::pair<Window, XFactsPipeline::Pending>> pending;
    for (auto& [w, entry] : entries_)
        if (entry.stale) {
            entry.stale = false;
            pending.emplace_back(w, pipeline.send(static_cast<xcb_window_t>(w)));
        }
    std::vector<Window> gone;
    for (auto& [w, p] : pending)
        if (!(entries_[w].facts = pipeline.receive(p)))
            gone.push_back(w);
    requests_ += pipeline.requests();
    for (Window w : gone)
        forget(w);
}

std::optional<ScreenRect> XWindowModel::fullscreen_front()
{
    take_events();
    if (front_stale_)
        x_checked([&] { reread_front(); });
    return front_;
}

void XWindowModel::reread_front()
{
    front_stale_ = false;
    front_.reset();
    auto active = x_property_values(root_, active_window_, XA_WINDOW, 1);
    ++requests_;
    active_ = active.empty() ? 0 : active[0];
    if (active_ == 0)
        return;
    // A client not watched yet is watched before its state is read, so that no change between
    // the read and the watch is missed.
    if (!entries_.count(active_)) {
        refresh();
        if (!entries_.count(active_))
            return; // not a client the window manager lists
    }
    auto state = x_property_values(active_, wm_state_, XA_ATOM, 64);
    ++requests_;
    if (std::find(state.begin(), state.end(), x_atom("_NET_WM_STATE_FULLSCREEN")) == state.end())
        return;
    XFactsPipeline pipeline(x_xcb_connection(), root_);
    auto facts = pipeline.receive(pipeline.send(static_cast<xcb_window_t>(active_)));
    requests_ += pipeline.requests();
    if (facts && facts->viewable)
        front_ = ScreenRect{facts->x, facts->y, facts->width, facts->height};
}

XWindowModel* x_window_model()
{
    static XWindowModel* model = []() -> XWindowModel* {
        Display* display = x_display();
        if (!display || !x_xcb_connection())
            return nullptr;
        Window root = (xlib().DefaultRootWindow)(display);
        if (!window_manager_lists_clients(root))
            return nullptr;
        static XWindowModel kept(root);
        return &kept;
    }();
    return model;
}
