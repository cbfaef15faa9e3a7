#include "platform/x11/x_heads.h"

#include "platform/shared_library.h"
#include "platform/x11/xlib.h"

#include <X11/extensions/Xinerama.h>

namespace {

// libXinerama, loaded on first use: without it the toolkit's screens are all there is.
struct Xinerama {
    decltype(&::XineramaIsActive) IsActive = nullptr;
    decltype(&::XineramaQueryScreens) QueryScreens = nullptr;
};

const Xinerama& xinerama()
{
    static const Xinerama loaded = [] {
        Xinerama x;
        const SharedLibrary lib({"libXinerama.so.1", "libXinerama.so"});
        if (!lib.bind(x.IsActive, "XineramaIsActive") || !lib.bind(x.QueryScreens, "XineramaQueryScreens"))
            x = Xinerama{};
        return x;
    }();
    return loaded;
}

} // namespace

std::vector<Monitor> x_heads()
{
    const Xinerama& x = xinerama();
    Display* display = x_display();
    if (!x.QueryScreens || !display)
        return {};
    std::lock_guard lock(x_mutex());
    std::vector<Monitor> heads;
    x_checked([&] {
        if (!x.IsActive(display))
            return;
        int count = 0;
        XineramaScreenInfo* info = x.QueryScreens(display, &count);
        for (int i = 0; i < count; ++i)
            heads.push_back({info[i].x_org, info[i].y_org, info[i].width, info[i].height});
        if (info)
            (xlib().Free)(info);
    });
    return heads;
}
