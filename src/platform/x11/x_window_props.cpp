#include "platform/x11/x_window_props.h"

#include <X11/Xatom.h>

#include <map>

#include "core/utf8_text.h"

namespace {

// One property as it came from the server; the data is freed with the object.
struct RawProperty {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned char* data = nullptr;

    RawProperty() = default;
    RawProperty(const RawProperty&) = delete;
    RawProperty& operator=(const RawProperty&) = delete;
    ~RawProperty()
    {
        if (data)
            xlib().Free(data);
    }
    bool read(Window window, Atom property, Atom wanted_type, long max_longs)
    {
        unsigned long after = 0;
        int status = xlib().GetWindowProperty(x_display(), window, property, 0, max_longs, False, wanted_type, &type,
                                              &format, &count, &after, &data);
        return status == Success && data != nullptr && type != 0;
    }
};

XTextBytes read_text(Window window, Atom property, Atom wanted_type)
{
    RawProperty raw;
    if (!raw.read(window, property, wanted_type, X_MAX_TITLE_LONGS))
        return {};
    std::size_t size = raw.format == 8 ? raw.count : 0;
    return {raw.type, raw.format, std::string(reinterpret_cast<const char*>(raw.data), size)};
}

std::string latin1_to_utf8(const std::string& bytes)
{
    std::string out;
    for (unsigned char c : bytes) {
        if (c < 0x80)
            out += static_cast<char>(c);
        else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

Atom x_atom(const char* name)
{
    static std::map<std::string, Atom> interned;
    auto [it, fresh] = interned.try_emplace(name, 0);
    if (!fresh)
        return it->second;
    Atom atom = xlib().InternAtom(x_display(), name, False);
    if (atom == 0)
        interned.erase(it); // asked again next time
    else
        it->second = atom;
    return atom;
}

std::vector<unsigned long> x_property_values(Window window, Atom property, Atom type, long max_items)
{
    RawProperty raw;
    if (!raw.read(window, property, type, max_items) || raw.type != type || raw.format != 32)
        return {};
    auto* values = reinterpret_cast<unsigned long*>(raw.data);
    return {values, values + raw.count};
}

std::optional<std::string> x_net_wm_name_title(const XTextBytes& net_wm_name)
{
    if (net_wm_name.type != x_atom("UTF8_STRING") || net_wm_name.format != 8)
        return std::nullopt;
    return repair_utf8(net_wm_name.bytes);
}

std::optional<std::string> x_wm_name_title(const XTextBytes& wm_name)
{
    if (wm_name.type == 0 || wm_name.format != 8)
        return std::nullopt;
    // Xlib reads the bytes up to their count; the string's own end keeps them terminated too.
    XTextProperty text{reinterpret_cast<unsigned char*>(const_cast<char*>(wm_name.bytes.c_str())), wm_name.type, 8,
                       wm_name.bytes.size()};
    char** list = nullptr;
    int n = 0;
    if (xlib().Utf8TextPropertyToTextList(x_display(), &text, &list, &n) >= Success && list) {
        std::string joined;
        for (int i = 0; i < n; ++i)
            joined += list[i];
        xlib().FreeStringList(list);
        return repair_utf8(joined);
    }
    return wm_name.type == XA_STRING ? latin1_to_utf8(wm_name.bytes) : repair_utf8(wm_name.bytes);
}

std::optional<std::string> x_window_title(Window window)
{
    if (auto title = x_net_wm_name_title(read_text(window, x_atom("_NET_WM_NAME"), x_atom("UTF8_STRING"))))
        return title;
    return x_wm_name_title(read_text(window, XA_WM_NAME, AnyPropertyType));
}
