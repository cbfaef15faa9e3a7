#include "platform/x11/x_window_props.h"

#include <X11/Xatom.h>

#include <map>

#include "platform/utf8_text.h"

namespace {

constexpr long MAX_TITLE_LONGS = 16384;  // 64 KiB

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
        int status = xlib().GetWindowProperty(x_display(), window, property, 0, max_longs, False, wanted_type,
                                              &type, &format, &count, &after, &data);
        return status == Success && data != nullptr && type != 0;
    }
    std::string bytes() const { return std::string(reinterpret_cast<const char*>(data), count); }
};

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

// WM_NAME in whatever encoding the client chose (STRING, COMPOUND_TEXT, UTF8_STRING, ...).
std::string decode_text_property(RawProperty& raw)
{
    XTextProperty text{raw.data, raw.type, raw.format, raw.count};
    char** list = nullptr;
    int n = 0;
    if (xlib().Utf8TextPropertyToTextList(x_display(), &text, &list, &n) >= Success && list) {
        std::string joined;
        for (int i = 0; i < n; ++i)
            joined += list[i];
        xlib().FreeStringList(list);
        return repair_utf8(joined);
    }
    return raw.type == XA_STRING ? latin1_to_utf8(raw.bytes()) : repair_utf8(raw.bytes());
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
        interned.erase(it);  // asked again next time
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

std::optional<std::string> x_window_title(Window window)
{
    Atom utf8 = x_atom("UTF8_STRING");
    RawProperty net;
    if (net.read(window, x_atom("_NET_WM_NAME"), utf8, MAX_TITLE_LONGS) && net.type == utf8 && net.format == 8)
        return repair_utf8(net.bytes());
    RawProperty legacy;
    if (legacy.read(window, XA_WM_NAME, AnyPropertyType, MAX_TITLE_LONGS) && legacy.format == 8)
        return decode_text_property(legacy);
    return std::nullopt;
}
