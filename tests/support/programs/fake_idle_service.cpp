// A stand-in for a compositor's idle time on the session bus of DBUS_SESSION_BUS_ADDRESS. Its
// arguments are pairs: "mutter MS" serves org.gnome.Mutter.IdleMonitor's GetIdletime with MS
// milliseconds, "screensaver S" org.freedesktop.ScreenSaver's GetSessionIdleTime with S seconds;
// "error" in place of the number answers every call with NotSupported. Prints "ready" once every
// name is taken, and serves until it is ended.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

class Answer : public QDBusVirtualObject {
public:
    Answer(QString method, QString value, bool millis)
        : method_(std::move(method)), value_(std::move(value)), millis_(millis)
    {
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() != method_)
            return false;
        if (value_ == "error")
            connection.send(message.createErrorReply(QDBusError::NotSupported, "not supported here"));
        else if (millis_)
            connection.send(message.createReply(QVariant::fromValue<qulonglong>(value_.toULongLong())));
        else
            connection.send(message.createReply(QVariant::fromValue<uint>(value_.toUInt())));
        return true;
    }

private:
    QString method_, value_;
    bool millis_;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    std::vector<std::unique_ptr<Answer>> answers;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i + 1 < args.size(); i += 2) {
        const bool mutter = args[i] == "mutter";
        const QString service = mutter ? "org.gnome.Mutter.IdleMonitor" : "org.freedesktop.ScreenSaver";
        const QString path = mutter ? "/org/gnome/Mutter/IdleMonitor/Core" : "/org/freedesktop/ScreenSaver";
        answers.push_back(std::make_unique<Answer>(mutter ? "GetIdletime" : "GetSessionIdleTime", args[i + 1], mutter));
        if (!bus.registerVirtualObject(path, answers.back().get()) || !bus.registerService(service)) {
            std::fprintf(stderr, "cannot serve %s\n", qPrintable(service));
            return 1;
        }
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
