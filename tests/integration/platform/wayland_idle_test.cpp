// In a Wayland session the X server (XWayland) has no screen-saver extension: the pet's idle time
// is the compositor's. GNOME's compositor itself, headless, on a private session bus.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "core_app.h"
#include "secret_service.h"
#include "temp_dir.h"

namespace {

using namespace std::chrono_literals;

// GetIdletime as the compositor answers it, in seconds.
std::optional<double> compositor_idle(const PrivateSecretService& bus)
{
    const std::string reply =
        bus.dbus_send({"--dest=org.gnome.Mutter.IdleMonitor", "/org/gnome/Mutter/IdleMonitor/Core",
                       "org.gnome.Mutter.IdleMonitor.GetIdletime"});
    const auto at = reply.find("uint64 ");
    if (at == std::string::npos)
        return std::nullopt;
    return std::stod(reply.substr(at + 7)) / 1000.0;
}

} // namespace

TEST(WaylandSession, TheIdleTimeIsTheCompositors)
{
    core_app();
    if (QStandardPaths::findExecutable("mutter").isEmpty() || QStandardPaths::findExecutable("Xwayland").isEmpty())
        GTEST_SKIP() << "mutter or Xwayland is not installed (scripts/packages.txt lists them)";
    PrivateSecretService bus(false);
    ASSERT_TRUE(bus.ready()) << bus.error();
    TempDir runtime;
    std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("XAUTHORITY");
    env.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromStdString(bus.bus_address()));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.path().string()));
    QProcess mutter;
    mutter.setProcessEnvironment(env);
    mutter.setProcessChannelMode(QProcess::MergedChannels);
    mutter.start("mutter", {"--wayland", "--headless", "--virtual-monitor", "1920x1080"});
    QString log, display;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (display.isEmpty() && std::chrono::steady_clock::now() < deadline && mutter.waitForReadyRead(1000)) {
        log += QString::fromUtf8(mutter.readAll());
        const auto found = QRegularExpression("Using public X11 display (:\\d+)").match(log);
        if (found.hasMatch())
            display = found.captured(1);
    }
    ASSERT_FALSE(display.isEmpty()) << "mutter did not start XWayland:\n" << log.toStdString();
    const QStringList auth = QDir(QString::fromStdString(runtime.path().string()))
                                 .entryList({".mutter-Xwaylandauth.*"}, QDir::Files | QDir::Hidden);
    ASSERT_FALSE(auth.isEmpty());

    // Some idle time to go by: no input reaches a headless compositor.
    std::optional<double> before;
    ASSERT_TRUE([&] {
        while (std::chrono::steady_clock::now() < deadline)
            if ((before = compositor_idle(bus)) && *before >= 1.0)
                return true;
        return false;
    }());

    QProcessEnvironment pet_env = env;
    pet_env.insert("DISPLAY", display);
    pet_env.insert("XAUTHORITY", QString::fromStdString((runtime.path() / auth.first().toStdString()).string()));
    pet_env.insert("WAYLAND_DISPLAY", "wayland-0");
    pet_env.insert("XDG_SESSION_TYPE", "wayland");
    QProcess idle;
    idle.setProcessEnvironment(pet_env);
    idle.start(DESKTOP_IDLE, {});
    ASSERT_TRUE(idle.waitForFinished(30000));
    const std::string told = idle.readAllStandardOutput().trimmed().toStdString();
    const std::optional<double> after = compositor_idle(bus);
    ASSERT_TRUE(after);
    ASSERT_FALSE(told.empty()) << idle.readAllStandardError().toStdString();
    const double seconds = std::stod(told);
    EXPECT_GE(seconds, *before - 0.001) << "not the compositor's idle time";
    EXPECT_LE(seconds, *after + 0.001) << "not the compositor's idle time";
    mutter.terminate();
    if (!mutter.waitForFinished(10000))
        mutter.kill();
}
