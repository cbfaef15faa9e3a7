// A stand-in for the shell extension that lists the windows, on the session bus of
// DBUS_SESSION_BUS_ADDRESS. Each line on standard input is a JSON array of windows, each
// [title, x, y, width, height, minimised, fullscreen, focused]: from then on GetWindows answers
// with it, and the Changed signal carries it. Arguments: "silent" takes the name but never
// answers; "absent" does not take it; "shell=VERSION" also serves the ShellVersion property of
// GNOME Shell. Prints "ready" once the names are taken, and "sent" after each signal.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QSocketNotifier>

#include <nlohmann/json.hpp>

#include <QDBusVariant>

#include <cstdio>
#include <memory>
#include <iostream>
#include <string>
#include <vector>

#include "platform/wayland/window_list_message.h"

namespace {

const char* const SERVICE = "app.pinchlet.Pinchlet.Windows";
const char* const PATH = "/app/pinchlet/Pinchlet/Windows";
const char* const INTERFACE = "app.pinchlet.Pinchlet.Windows";

class WindowList : public QDBusVirtualObject {
public:
    explicit WindowList(bool silent) : silent_(silent) { }
    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() != "GetWindows")
            return false;
        if (silent_)
            message.setDelayedReply(true); // and never sent
        else
            connection.send(message.createReply(QVariant::fromValue(bus_window_list(windows))));
        return true;
    }

    std::vector<CompositorWindow> windows;

private:
    bool silent_;
};

// GNOME Shell's version, as org.freedesktop.DBus.Properties.Get tells it.
class ShellVersion : public QDBusVirtualObject {
public:
    explicit ShellVersion(QString version) : version_(std::move(version)) { }
    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() != "Get")
            return false;
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(version_))));
        return true;
    }

private:
    QString version_;
};

std::vector<CompositorWindow> parse(const std::string& line)
{
    std::vector<CompositorWindow> windows;
    for (const auto& w : nlohmann::json::parse(line))
        windows.push_back({w[0].get<std::string>(),
                           {w[1].get<int>(), w[2].get<int>(), w[3].get<int>(), w[4].get<int>()},
                           w[5].get<bool>(),
                           w[6].get<bool>(),
                           w[7].get<bool>()});
    return windows;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    register_window_list_type();
    const QStringList args = app.arguments().mid(1);
    WindowList list(args.contains("silent"));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!args.contains("absent") && !(bus.registerVirtualObject(PATH, &list) && bus.registerService(SERVICE)))
        return 1;
    std::unique_ptr<ShellVersion> shell;
    for (const QString& arg : args)
        if (arg.startsWith("shell=")) {
            shell = std::make_unique<ShellVersion>(arg.mid(6));
            if (!bus.registerVirtualObject("/org/gnome/Shell", shell.get()) || !bus.registerService("org.gnome.Shell"))
                return 1;
        }
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        std::string line;
        if (!std::getline(std::cin, line)) {
            input.setEnabled(false);
            return;
        }
        list.windows = parse(line);
        QDBusMessage changed = QDBusMessage::createSignal(PATH, INTERFACE, "Changed");
        changed << QVariant::fromValue(bus_window_list(list.windows));
        bus.send(changed);
        std::puts("sent");
        std::fflush(stdout);
    });
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}
