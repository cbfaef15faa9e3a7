#pragma once

// libxcb, loaded at run time like the other X libraries, and the xcb connection under the
// program's own Display: requests sent on it can go out many at a time, their replies collected
// afterwards. Include only from .cpp files of this folder, after Qt.
#include "platform/x11/xlib.h"

#include <xcb/shape.h>
#include <xcb/xcb.h>

struct Xcb {
    decltype(&::xcb_get_window_attributes) get_window_attributes = nullptr;
    decltype(&::xcb_get_window_attributes_reply) get_window_attributes_reply = nullptr;
    decltype(&::xcb_get_geometry) get_geometry = nullptr;
    decltype(&::xcb_get_geometry_reply) get_geometry_reply = nullptr;
    decltype(&::xcb_translate_coordinates) translate_coordinates = nullptr;
    decltype(&::xcb_translate_coordinates_reply) translate_coordinates_reply = nullptr;
    decltype(&::xcb_get_property) get_property = nullptr;
    decltype(&::xcb_get_property_reply) get_property_reply = nullptr;
    decltype(&::xcb_get_property_value) get_property_value = nullptr;
    decltype(&::xcb_get_property_value_length) get_property_value_length = nullptr;
    decltype(&::xcb_change_window_attributes) change_window_attributes = nullptr;
    decltype(&::xcb_change_window_attributes_checked) change_window_attributes_checked = nullptr;
    decltype(&::xcb_request_check) request_check = nullptr;
    decltype(&::xcb_query_tree) query_tree = nullptr;
    decltype(&::xcb_query_tree_reply) query_tree_reply = nullptr;
    decltype(&::xcb_flush) flush = nullptr;
    decltype(&::xcb_configure_window) configure_window = nullptr; // optional: else Xlib moves
    // for connections of the program's own workers
    decltype(&::xcb_connect) connect = nullptr;
    decltype(&::xcb_disconnect) disconnect = nullptr;
    decltype(&::xcb_connection_has_error) connection_has_error = nullptr;
    decltype(&::xcb_get_file_descriptor) get_file_descriptor = nullptr;
    decltype(&::xcb_get_setup) get_setup = nullptr;
    decltype(&::xcb_setup_roots_iterator) setup_roots_iterator = nullptr;
    decltype(&::xcb_generate_id) generate_id = nullptr;
    decltype(&::xcb_create_window) create_window = nullptr;
    decltype(&::xcb_intern_atom) intern_atom = nullptr;
    decltype(&::xcb_intern_atom_reply) intern_atom_reply = nullptr;
    decltype(&::xcb_convert_selection) convert_selection = nullptr;
    decltype(&::xcb_poll_for_event) poll_for_event = nullptr;
    // whether a compositing manager runs (optional: without it, none is assumed)
    decltype(&::xcb_get_selection_owner) get_selection_owner = nullptr;
    decltype(&::xcb_get_selection_owner_reply) get_selection_owner_reply = nullptr;
    // for pictures handed to the server
    decltype(&::xcb_create_pixmap) create_pixmap = nullptr;
    decltype(&::xcb_free_pixmap) free_pixmap = nullptr;
    decltype(&::xcb_create_gc) create_gc = nullptr;
    decltype(&::xcb_free_gc) free_gc = nullptr;
    decltype(&::xcb_put_image) put_image = nullptr;
    decltype(&::xcb_clear_area) clear_area = nullptr;
    // from libxcb-shape: a window's new shape, in the same write as its move (optional)
    decltype(&::xcb_shape_rectangles) shape_rectangles = nullptr;

    bool has_pictures() const
    {
        return generate_id && create_pixmap && free_pixmap && create_gc && free_gc && put_image && clear_area;
    }
};

// The loaded functions; all null when libxcb cannot be loaded or lacks one of them.
const Xcb& xcb();

// The xcb connection of x_display(); nullptr when there is no display, or libX11-xcb or libxcb
// is missing. It is the same connection: hold x_mutex() while using it. Requests that have a
// reply report their errors with the reply (never to Xlib's error handler) when the reply is
// collected; collect every reply asked for, or it stays queued for the rest of the run.
xcb_connection_t* x_xcb_connection();
