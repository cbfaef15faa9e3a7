#include "platform/wayland/window_list_message.h"

#include <QDBusMetaType>

#include <cstdlib>

namespace {

// Far beyond any screen: a rectangle out there is no window the pet can meet.
constexpr int FAR = 1 << 20;

bool near_the_screens(const BusWindow& w)
{
    return std::abs(w.x) < FAR && std::abs(w.y) < FAR && w.width >= 0 && w.width < FAR && w.height >= 0
        && w.height < FAR;
}

} // namespace

QDBusArgument& operator<<(QDBusArgument& out, const BusWindow& w)
{
    out.beginStructure();
    out << w.title << w.x << w.y << w.width << w.height << w.minimized << w.fullscreen << w.focused;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, BusWindow& w)
{
    in.beginStructure();
    in >> w.title >> w.x >> w.y >> w.width >> w.height >> w.minimized >> w.fullscreen >> w.focused;
    in.endStructure();
    return in;
}

void register_window_list_type()
{
    static const bool registered = [] {
        qDBusRegisterMetaType<BusWindow>();
        qDBusRegisterMetaType<QList<BusWindow>>();
        return true;
    }();
    (void)registered;
}

std::optional<std::vector<CompositorWindow>> read_window_list(const QVariant& argument)
{
    register_window_list_type();
    if (!argument.canConvert<QDBusArgument>())
        return std::nullopt;
    const auto in = argument.value<QDBusArgument>();
    if (in.currentSignature() != QLatin1String("a(siiiibbb)"))
        return std::nullopt;
    std::vector<CompositorWindow> windows;
    in.beginArray();
    while (!in.atEnd()) {
        BusWindow w;
        in >> w;
        if (windows.size() < MAX_LISTED_WINDOWS && near_the_screens(w))
            windows.push_back(
                {w.title.toStdString(), {w.x, w.y, w.width, w.height}, w.minimized, w.fullscreen, w.focused});
    }
    in.endArray();
    return windows;
}

QList<BusWindow> bus_window_list(const std::vector<CompositorWindow>& windows)
{
    register_window_list_type();
    QList<BusWindow> list;
    for (const CompositorWindow& w : windows)
        list.push_back({QString::fromStdString(w.title), w.frame.x, w.frame.y, w.frame.width, w.frame.height,
                        w.minimized, w.fullscreen, w.focused});
    return list;
}
