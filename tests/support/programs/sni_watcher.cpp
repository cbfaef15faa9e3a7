// A StatusNotifierWatcher of the test's own on the session bus of DBUS_SESSION_BUS_ADDRESS, as a
// desktop's tray host runs one: it says that a host is there, and prints "item SENDER SERVICE" for
// each item that registers. Prints "ready" once the name is taken, and serves until it is ended.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>

#include <cstdio>

namespace {

constexpr const char* WATCHER = "org.kde.StatusNotifierWatcher";

class Watcher : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override
    {
        return "<interface name=\"org.kde.StatusNotifierWatcher\">"
               "<method name=\"RegisterStatusNotifierItem\"><arg name=\"service\" type=\"s\" "
               "direction=\"in\"/></method>"
               "<method name=\"RegisterStatusNotifierHost\"><arg name=\"service\" type=\"s\" "
               "direction=\"in\"/></method>"
               "<property name=\"RegisteredStatusNotifierItems\" type=\"as\" access=\"read\"/>"
               "<property name=\"IsStatusNotifierHostRegistered\" type=\"b\" access=\"read\"/>"
               "<property name=\"ProtocolVersion\" type=\"i\" access=\"read\"/>"
               "</interface>";
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QString member = message.member();
        if (member == "RegisterStatusNotifierItem") {
            const QString service = message.arguments().value(0).toString();
            items_ << service;
            std::printf("item %s %s\n", qPrintable(message.service()), qPrintable(service));
            std::fflush(stdout);
            connection.send(message.createReply());
        } else if (member == "RegisterStatusNotifierHost") {
            connection.send(message.createReply());
        } else if (member == "Get") {
            connection.send(message.createReply(
                QVariant::fromValue(QDBusVariant(property(message.arguments().value(1).toString())))));
        } else if (member == "GetAll") {
            QVariantMap all;
            for (const char* name :
                 {"RegisteredStatusNotifierItems", "IsStatusNotifierHostRegistered", "ProtocolVersion"})
                all[name] = property(name);
            connection.send(message.createReply(all));
        } else {
            return false;
        }
        return true;
    }

private:
    QVariant property(const QString& name) const
    {
        if (name == "IsStatusNotifierHostRegistered")
            return true;
        if (name == "ProtocolVersion")
            return 0;
        return items_;
    }

    QStringList items_;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    Watcher watcher;
    if (!bus.registerVirtualObject("/StatusNotifierWatcher", &watcher) || !bus.registerService(WATCHER)) {
        std::fprintf(stderr, "cannot serve %s\n", WATCHER);
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
