#include "platform/x11/x_compositing.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/x11/xcb_lib.h"

bool compositing_manager_runs()
{
    const Xcb& x = xcb();
    std::lock_guard lock(x_mutex());
    xcb_connection_t* connection = x_xcb_connection();
    if (!connection || !x.get_selection_owner || !x.intern_atom)
        return false;
    // The atom's number stays the same for the server's whole life.
    static xcb_atom_t selection = XCB_ATOM_NONE;
    if (selection == XCB_ATOM_NONE) {
        const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(x_display()));
        xcb_intern_atom_reply_t* atom = x.intern_atom_reply(
            connection, x.intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr);
        if (!atom)
            return false;
        selection = atom->atom;
        std::free(atom);
    }
    xcb_get_selection_owner_reply_t* owner =
        x.get_selection_owner_reply(connection, x.get_selection_owner(connection, selection), nullptr);
    if (!owner)
        return false;
    const bool owned = owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return owned;
}
