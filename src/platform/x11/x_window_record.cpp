#include <QGuiApplication>
#include <QWidget>

#include <unordered_map>

// After Qt: the X headers define Status, Bool and more.
#include "platform/x11/x_window_record.h"

namespace {

std::unordered_map<QWidget*, XWindowRecord>& records()
{
    static std::unordered_map<QWidget*, XWindowRecord> all;
    return all;
}

// The pixmaps belong to Qt's connection, on which they were made.
void free_pictures(XWindowRecord& record)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* qt = x11 ? x11->connection() : nullptr;
    if (qt && xcb().free_pixmap)
        for (const auto& [key, pixmap] : record.pictures)
            xcb().free_pixmap(qt, pixmap);
    record.pictures.clear();
}

} // namespace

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
