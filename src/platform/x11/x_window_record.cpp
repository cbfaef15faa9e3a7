#include <QGuiApplication>
#include <QWidget>

#include <mutex>
#include <unordered_map>

// After Qt: the X headers define Status, Bool and more.
#include "platform/x11/x_window_record.h"

namespace {

std::unordered_map<QWidget*, XWindowRecord>& records()
{
    static std::unordered_map<QWidget*, XWindowRecord> all;
    return all;
}

// The pixmaps belong to the connection they were made on.
void free_pictures(XWindowRecord& record)
{
    std::lock_guard lock(x_mutex());
    xcb_connection_t* connection = picture_connection();
    if (connection && xcb().free_pixmap && !record.pictures.empty()) {
        for (const auto& [key, pixmap] : record.pictures)
            xcb().free_pixmap(connection, pixmap);
        xcb().flush(connection);
    }
    record.pictures.clear();
}

} // namespace

xcb_connection_t* picture_connection()
{
    if (xcb_connection_t* own = x_xcb_connection())
        return own;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

XWindowRecord& x_window_record(QWidget* win, Window id)
{
    auto [it, added] = records().try_emplace(win);
    if (added)
        QObject::connect(win, &QObject::destroyed, [win] {
            if (const auto gone = records().find(win); gone != records().end()) {
                free_pictures(gone->second);
                records().erase(gone);
            }
        });
    if (it->second.id != id) {
        free_pictures(it->second);
        it->second = XWindowRecord{};
        it->second.id = id;
    }
    return it->second;
}
