// Where the X server has no screen-saver extension the idle time comes from the compositor over
// the session bus: GNOME's idle monitor first, then the freedesktop screen saver, else nothing
// (the tools are asked then). Each service here is a stand-in on a private bus.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core_app.h"
#include "platform/x11/session_bus_idle.h"
#include "secret_service.h"

namespace {

// The stand-in services, serving on `bus` until this goes away.
class FakeIdleServices {
public:
    FakeIdleServices(const std::string& bus, const QStringList& args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromStdString(bus));
        process_.setProcessEnvironment(env);
        process_.start(FAKE_IDLE_SERVICE, args);
        while (process_.waitForReadyRead(10000))
            if (process_.readAll().contains("ready")) {
                ready_ = true;
                break;
            }
    }
    ~FakeIdleServices()
    {
        process_.kill();
        process_.waitForFinished();
    }
    bool ready() const { return ready_; }

private:
    QProcess process_;
    bool ready_ = false;
};

} // namespace

TEST(SessionBusIdle, TheCompositorsIdleMonitorFirstThenTheScreenSaverElseNothing)
{
    core_app();
    const struct {
        const char* what;
        QStringList serving;
        std::optional<double> idle;
    } cases[] = {
        {"GNOME's idle monitor, in milliseconds", {"mutter", "4200"}, 4.2},
        {"the freedesktop screen saver, in seconds", {"screensaver", "17"}, 17.0},
        {"both: the idle monitor", {"screensaver", "17", "mutter", "250"}, 0.25},
        {"an idle monitor that cannot tell: the screen saver", {"mutter", "error", "screensaver", "9"}, 9.0},
        {"a screen saver that cannot tell", {"screensaver", "error"}, std::nullopt},
        {"neither", {}, std::nullopt},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PrivateSecretService bus(false);
        ASSERT_TRUE(bus.ready()) << bus.error();
        FakeIdleServices services(bus.bus_address(), c.serving);
        ASSERT_TRUE(services.ready());
        const QString name = QString("idle-test-%1").arg(++n);
        {
            SessionBusIdle idle(QDBusConnection::connectToBus(QString::fromStdString(bus.bus_address()), name), 5000);
            EXPECT_EQ(idle.idle_seconds(), c.idle);
            EXPECT_EQ(idle.idle_seconds(), c.idle) << "asked again";
        }
        QDBusConnection::disconnectFromBus(name);
    }
}

TEST(SessionBusIdle, NoBusNoAnswer)
{
    core_app();
    SessionBusIdle idle(QDBusConnection::connectToBus(QString("unix:path=/nonexistent"), "idle-test-none"));
    EXPECT_EQ(idle.idle_seconds(), std::nullopt);
    QDBusConnection::disconnectFromBus("idle-test-none");
}
