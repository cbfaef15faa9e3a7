#pragma once

#include <QDBusConnection>

#include <optional>

// The user's idle time from the compositor over the session bus, for an X server without the
// screen-saver extension (XWayland, whose clients see no input of other clients): GNOME's idle
// monitor (milliseconds), else the freedesktop screen saver of KDE and others (seconds). Each
// call waits a short while at most; a service that says it is not there, or cannot tell, is not
// asked again.
class SessionBusIdle {
public:
    explicit SessionBusIdle(QDBusConnection bus = QDBusConnection::sessionBus(), int timeout_ms = 250)
        : bus_(std::move(bus)), timeout_ms_(timeout_ms)
    {
    }

    // Seconds since the user's last input, or nothing when no service answers.
    std::optional<double> idle_seconds();

private:
    QDBusConnection bus_;
    int timeout_ms_;
    bool gone_[2] = {false, false}; // per source: said it is not there
};
