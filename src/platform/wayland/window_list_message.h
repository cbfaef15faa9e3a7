#pragma once

#include <QDBusArgument>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

#include "platform/compositor_windows.h"

// The window list as it travels on the session bus: an array of (title, x, y, width, height,
// minimised, fullscreen, focused), signature a(siiiibbb), bottom to top.
struct BusWindow {
    QString title;
    int x = 0, y = 0, width = 0, height = 0;
    bool minimized = false, fullscreen = false, focused = false;
};
Q_DECLARE_METATYPE(BusWindow)
QDBusArgument& operator<<(QDBusArgument& out, const BusWindow& w);
const QDBusArgument& operator>>(const QDBusArgument& in, BusWindow& w);

// Makes the list's type known to the bus (once per process; more calls do nothing).
void register_window_list_type();

// The list in a message's argument; nothing when the argument is of another kind. Windows whose
// rectangles lie far off any screen are left out, and the list is cut at MAX_LISTED_WINDOWS.
std::optional<std::vector<CompositorWindow>> read_window_list(const QVariant& argument);

// The argument that carries a list, for its senders.
QList<BusWindow> bus_window_list(const std::vector<CompositorWindow>& windows);

inline constexpr std::size_t MAX_LISTED_WINDOWS = 4096;
