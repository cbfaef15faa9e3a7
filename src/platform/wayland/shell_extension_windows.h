#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QObject>

#include <string>

#include "platform/wayland/window_source.h"

// GNOME Shell's windows, served on the session bus by the pet's own shell extension (kept under
// packaging/gnome-shell/): asked for once when the pet starts and whenever the extension comes
// up, then taken from its change signal. A shell that does not answer within `timeout_ms`
// leaves the pet with the X11 windows, logged once; an extension that is not there is named to
// the user, with the command that turns it on.
class ShellExtensionWindows : public QObject, public WindowSource {
    Q_OBJECT
public:
    explicit ShellExtensionWindows(QDBusConnection bus = QDBusConnection::sessionBus(), int timeout_ms = 3000);
    void start(Told told, Notice notice) override;

private slots:
    void on_changed(const QDBusMessage& message);

private:
    void ask();
    void not_there();
    void tell_user(const std::string& uuid);

    QDBusConnection bus_;
    int timeout_ms_;
    Told told_;
    Notice notice_;
    QDBusServiceWatcher appears_;
    bool noticed_ = false, silent_logged_ = false, live_logged_ = false;
};
