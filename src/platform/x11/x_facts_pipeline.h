#pragma once

// Requests for the facts of client windows sent over xcb many at a time, their replies collected
// afterwards in the order they were sent. Include only from .cpp files of this folder, after Qt;
// hold x_mutex() while one is in use.
#include "platform/x11/x_window_facts.h"
#include "platform/x11/xcb_lib.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

// A request's reply, or nothing when it failed (the window has gone). The error comes with the
// reply and ends here; Xlib's error handler never sees it.
template <typename T, typename Cookie>
Reply<T> collect(T* (*fetch)(xcb_connection_t*, Cookie, xcb_generic_error_t**), xcb_connection_t* c, Cookie cookie)
{
    xcb_generic_error_t* error = nullptr;
    Reply<T> reply(fetch(c, cookie, &error));
    std::free(error);
    return reply;
}

class XFactsPipeline {
public:
    XFactsPipeline(xcb_connection_t* c, Window root);

    // The windows in _NET_CLIENT_LIST, waited for at once.
    std::vector<std::uint32_t> client_list();

    // The requests of one window, none of them waited for yet.
    struct Pending {
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_geometry_cookie_t geometry;
        xcb_translate_coordinates_cookie_t origin;
        xcb_get_property_cookie_t extents, net_wm_name, wm_name;
    };
    Pending send(xcb_window_t w);

    // Every reply of the window is taken, also when an earlier one says it has gone.
    std::optional<XWindowFacts> receive(const Pending& p);

    // Requests sent so far.
    unsigned long requests() const { return requests_; }

private:
    static xcb_atom_t atom(const char* name);

    const Xcb& x_ = xcb();
    xcb_connection_t* c_;
    xcb_window_t root_;
    xcb_atom_t client_list_ = atom("_NET_CLIENT_LIST"), frame_extents_ = atom("_NET_FRAME_EXTENTS");
    xcb_atom_t net_wm_name_ = atom("_NET_WM_NAME"), utf8_ = atom("UTF8_STRING");
    unsigned long requests_ = 0;
};
