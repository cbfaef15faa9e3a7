#include "platform/x11/session_bus_idle.h"

#include <QDBusError>
#include <QDBusMessage>

#include <cmath>

namespace {

struct Source {
    const char* service;
    const char* path;
    const char* interface;
    const char* method;
    double seconds_per_unit;
};

// In the order they are asked.
const Source SOURCES[2] = {
    {"org.gnome.Mutter.IdleMonitor", "/org/gnome/Mutter/IdleMonitor/Core", "org.gnome.Mutter.IdleMonitor",
     "GetIdletime", 0.001},
    {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "GetSessionIdleTime",
     1.0},
};

// Errors after which a service is not asked again: it is not there, or cannot tell.
bool for_good(QDBusError::ErrorType type)
{
    switch (type) {
    case QDBusError::ServiceUnknown:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
    case QDBusError::NotSupported:
    case QDBusError::InvalidSignature:
    case QDBusError::AccessDenied:
        return true;
    default:
        return false; // a timeout, a service busy starting: asked again next time
    }
}

} // namespace

std::optional<double> SessionBusIdle::idle_seconds()
{
    if (!bus_.isConnected())
        return std::nullopt;
    for (int i = 0; i < 2; ++i) {
        if (gone_[i])
            continue;
        const Source& s = SOURCES[i];
        QDBusMessage call = QDBusMessage::createMethodCall(s.service, s.path, s.interface, s.method);
        QDBusMessage reply = bus_.call(call, QDBus::Block, timeout_ms_);
        if (reply.type() == QDBusMessage::ErrorMessage) {
            gone_[i] = for_good(QDBusError(reply).type());
            continue;
        }
        const QList<QVariant> args = reply.arguments();
        bool ok = false;
        const double units = args.isEmpty() ? 0.0 : args.first().toDouble(&ok);
        if (ok && std::isfinite(units) && units >= 0.0)
            return units * s.seconds_per_unit;
        gone_[i] = true; // an answer of another kind: this is not the service asked for
    }
    return std::nullopt;
}
