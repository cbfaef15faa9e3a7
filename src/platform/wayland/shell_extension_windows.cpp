#include "platform/wayland/shell_extension_windows.h"

#include <QDBusError>
#include <QDBusVariant>

#include "platform/wayland/bus_reply.h"
#include "platform/wayland/window_list_message.h"

namespace {

const char* const SERVICE = "app.pinchlet.Pinchlet.Windows";
const char* const PATH = "/app/pinchlet/Pinchlet/Windows";
const char* const INTERFACE = "app.pinchlet.Pinchlet.Windows";
// The extension in the module format of GNOME 45 and later, and in the format before it.
const char* const EXTENSION_UUID = "pinchlet-windows@pinchlet.app";
const char* const LEGACY_EXTENSION_UUID = "pinchlet-windows-legacy@pinchlet.app";
constexpr int LAST_LEGACY_SHELL = 44;

// Errors that say the extension is not serving: not installed, not enabled, or an older one.
bool missing(QDBusError::ErrorType type)
{
    switch (type) {
    case QDBusError::ServiceUnknown:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
        return true;
    default:
        return false;
    }
}

} // namespace

ShellExtensionWindows::ShellExtensionWindows(QDBusConnection bus, int timeout_ms)
    : bus_(std::move(bus)), timeout_ms_(timeout_ms),
      appears_(SERVICE, bus_, QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration)
{
    register_window_list_type();
}

void ShellExtensionWindows::start(Told told, Notice notice)
{
    told_ = std::move(told);
    notice_ = std::move(notice);
    if (!bus_.isConnected()) {
        log_err("desktop", "No session bus: the pet stands only on the windows of X11 programs.");
        return;
    }
    if (!bus_.connect(SERVICE, PATH, INTERFACE, "Changed", this, SLOT(on_changed(QDBusMessage)))) {
        log_err("desktop",
                "GNOME Shell's window changes cannot be listened to: the pet stands only on the windows "
                "of X11 programs.");
        return;
    }
    // Turned on while the pet runs, or the shell restarted: asked again.
    connect(&appears_, &QDBusServiceWatcher::serviceRegistered, this, [this] { ask(); });
    connect(&appears_, &QDBusServiceWatcher::serviceUnregistered, this,
            [this] { source_guarded("shell windows", [this] { told_(std::nullopt); }); });
    ask();
}

void ShellExtensionWindows::ask()
{
    const QDBusMessage call = QDBusMessage::createMethodCall(SERVICE, PATH, INTERFACE, "GetWindows");
    on_bus_reply(this, bus_.asyncCall(call, timeout_ms_), "shell windows", [this](const QDBusMessage& reply) {
        if (reply.type() == QDBusMessage::ErrorMessage) {
            const QDBusError error(reply);
            told_(std::nullopt);
            if (missing(error.type()))
                not_there();
            else if (!std::exchange(silent_logged_, true))
                log_err("desktop",
                        "GNOME Shell did not tell the windows within " + std::to_string(timeout_ms_) + " ms ("
                            + error.message().toStdString() + "): the pet stands only on the windows of X11 programs.");
            return;
        }
        on_changed(reply);
        if (!std::exchange(live_logged_, true))
            log_err("desktop", "GNOME Shell tells the pet where the windows are.");
    });
}

void ShellExtensionWindows::on_changed(const QDBusMessage& message)
{
    source_guarded("shell windows", [&] {
        const QList<QVariant> args = message.arguments();
        auto windows = args.size() == 1 ? read_window_list(args.first()) : std::nullopt;
        if (windows)
            told_(std::move(windows));
    });
}

// The user is told which extension to turn on: the one made for the running shell's version.
void ShellExtensionWindows::not_there()
{
    if (std::exchange(noticed_, true))
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall("org.gnome.Shell", "/org/gnome/Shell", "org.freedesktop.DBus.Properties", "Get");
    call << QString("org.gnome.Shell") << QString("ShellVersion");
    on_bus_reply(this, bus_.asyncCall(call, timeout_ms_), "shell windows", [this](const QDBusMessage& reply) {
        const QList<QVariant> args = reply.arguments();
        const QString version = args.isEmpty() ? QString() : args.first().value<QDBusVariant>().variant().toString();
        bool ok = false;
        const int major = version.section('.', 0, 0).toInt(&ok);
        tell_user(ok && major <= LAST_LEGACY_SHELL ? LEGACY_EXTENSION_UUID : EXTENSION_UUID);
    });
}

void ShellExtensionWindows::tell_user(const std::string& uuid)
{
    const std::string command = "gnome-extensions enable " + uuid;
    log_err("desktop",
            "GNOME Shell does not tell the pet where the windows are: its extension " + uuid
                + " is not enabled (or not installed), so the pet stands only on the windows of "
                  "X11 programs. Turn it on with `"
                + command + "`; GNOME on Wayland loads a newly installed extension at the next log-in.");
    notice_("I can only see some of your windows here. To stand on all of them, run: " + command
            + " (then log in again) 🦀");
}
