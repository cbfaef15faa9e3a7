#include "platform/x11/xcb_lib.h"

#include "platform/shared_library.h"

namespace {

Xcb load()
{
    Xcb x;
    // libX11 has brought it in already; this finds the same copy.
    const SharedLibrary lib({"libxcb.so.1"});
    lib.bind(x.get_window_attributes, "xcb_get_window_attributes");
    lib.bind(x.get_window_attributes_reply, "xcb_get_window_attributes_reply");
    lib.bind(x.get_geometry, "xcb_get_geometry");
    lib.bind(x.get_geometry_reply, "xcb_get_geometry_reply");
    lib.bind(x.translate_coordinates, "xcb_translate_coordinates");
    lib.bind(x.translate_coordinates_reply, "xcb_translate_coordinates_reply");
    lib.bind(x.get_property, "xcb_get_property");
    lib.bind(x.get_property_reply, "xcb_get_property_reply");
    lib.bind(x.get_property_value, "xcb_get_property_value");
    lib.bind(x.get_property_value_length, "xcb_get_property_value_length");
    lib.bind(x.change_window_attributes, "xcb_change_window_attributes");
    lib.bind(x.flush, "xcb_flush");
    lib.bind(x.configure_window, "xcb_configure_window");
    lib.bind(x.change_window_attributes_checked, "xcb_change_window_attributes_checked");
    lib.bind(x.request_check, "xcb_request_check");
    lib.bind(x.query_tree, "xcb_query_tree");
    lib.bind(x.query_tree_reply, "xcb_query_tree_reply");
    bool worker_calls = lib.bind(x.connect, "xcb_connect");
    worker_calls &= lib.bind(x.disconnect, "xcb_disconnect");
    worker_calls &= lib.bind(x.connection_has_error, "xcb_connection_has_error");
    worker_calls &= lib.bind(x.get_file_descriptor, "xcb_get_file_descriptor");
    worker_calls &= lib.bind(x.get_setup, "xcb_get_setup");
    worker_calls &= lib.bind(x.setup_roots_iterator, "xcb_setup_roots_iterator");
    worker_calls &= lib.bind(x.generate_id, "xcb_generate_id");
    worker_calls &= lib.bind(x.create_window, "xcb_create_window");
    worker_calls &= lib.bind(x.intern_atom, "xcb_intern_atom");
    worker_calls &= lib.bind(x.intern_atom_reply, "xcb_intern_atom_reply");
    worker_calls &= lib.bind(x.convert_selection, "xcb_convert_selection");
    worker_calls &= lib.bind(x.poll_for_event, "xcb_poll_for_event");
    lib.bind(x.get_selection_owner, "xcb_get_selection_owner");
    lib.bind(x.get_selection_owner_reply, "xcb_get_selection_owner_reply");
    lib.bind(x.create_pixmap, "xcb_create_pixmap");
    lib.bind(x.free_pixmap, "xcb_free_pixmap");
    lib.bind(x.create_gc, "xcb_create_gc");
    lib.bind(x.free_gc, "xcb_free_gc");
    lib.bind(x.put_image, "xcb_put_image");
    lib.bind(x.clear_area, "xcb_clear_area");
    const SharedLibrary shape({"libxcb-shape.so.0"});
    shape.bind(x.shape_rectangles, "xcb_shape_rectangles");
    if (!worker_calls || !x.get_window_attributes || !x.get_window_attributes_reply || !x.get_geometry
        || !x.get_geometry_reply || !x.translate_coordinates || !x.translate_coordinates_reply || !x.get_property
        || !x.get_property_reply || !x.get_property_value || !x.get_property_value_length || !x.change_window_attributes
        || !x.flush || !x.change_window_attributes_checked || !x.request_check || !x.query_tree || !x.query_tree_reply)
        x = Xcb{};
    return x;
}

} // namespace

const Xcb& xcb()
{
    static const Xcb loaded = load();
    return loaded;
}

xcb_connection_t* x_xcb_connection()
{
    static xcb_connection_t* connection = [] {
        Display* display = x_display();
        if (!display || !xlib().has_xcb() || !xcb().get_property)
            return static_cast<xcb_connection_t*>(nullptr);
        return xlib().GetXCBConnection(display);
    }();
    return connection;
}
