// In a GNOME Wayland session the windows come from the pet's shell extension over the session
// bus, and from X11 while it does not tell them. Here the extension is a stand-in on a private
// bus (the real shell runs in the end-to-end test), and the X11 desktop a fake one.
#include <QDBusConnection>
#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/error_log.h"
#include "core_app.h"
#include "fake_desktop.h"
#include "platform/wayland/shell_extension_windows.h"
#include "platform/wayland/wayland_desktop.h"
#include "secret_service.h"
#include "temp_dir.h"
#include "turning_loop.h"

namespace {

using namespace std::chrono_literals;

const Platform X11_TOP{108, 732, 200};

// The stand-in extension (tests/support/programs/fake_window_list.cpp) on `bus`.
class FakeWindowList {
public:
    FakeWindowList(const std::string& bus, const QStringList& args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromStdString(bus));
        process_.setProcessEnvironment(env);
        process_.start(FAKE_WINDOW_LIST, args);
        ready_ = wait_for("ready");
    }
    ~FakeWindowList() { stop(); }
    bool ready() const { return ready_; }

    // Serves these windows (JSON on one line) from now on and signals the change.
    bool send(const std::string& json_windows)
    {
        process_.write((json_windows + "\n").c_str());
        return wait_for("sent");
    }
    void stop()
    {
        process_.kill();
        process_.waitForFinished();
    }

private:
    bool wait_for(const QByteArray& word)
    {
        while (process_.waitForReadyRead(30000))
            if (process_.readLine().startsWith(word))
                return true;
        return false;
    }

    QProcess process_;
    bool ready_ = false;
};

// The desktop of a GNOME Wayland session on a private bus, over a fake X11 desktop with one
// window top.
struct GnomeDesktop {
    explicit GnomeDesktop(const std::string& bus, int timeout_ms = 5000)
    {
        static int n = 0;
        name = QString("shell-windows-test-%1").arg(++n);
        auto x11 = std::make_unique<FakeDesktop>();
        x11->tops = {X11_TOP};
        x11->title = "an X11 title";
        desktop = with_window_source(std::move(x11),
                                     std::make_unique<ShellExtensionWindows>(
                                         QDBusConnection::connectToBus(QString::fromStdString(bus), name), timeout_ms));
        desktop->watch_changes([this] { ++changes; });
        desktop->on_notice([this](const std::string& text) { notices.push_back(text); });
    }
    ~GnomeDesktop()
    {
        desktop.reset();
        QDBusConnection::disconnectFromBus(name);
    }

    QString name;
    std::unique_ptr<Desktop> desktop;
    int changes = 0;
    std::vector<std::string> notices;
};

} // namespace

TEST(ShellExtensionWindows, TheShellsWindowsAsTheyChangeAndTheX11OnesOnceItIsGone)
{
    core_app();
    PrivateSecretService bus(false);
    ASSERT_TRUE(bus.ready()) << bus.error();
    FakeWindowList shell(bus.bus_address(), {});
    ASSERT_TRUE(shell.ready());
    ASSERT_TRUE(shell.send(R"([["Editor", 58, 89, 600, 437, false, false, true]])"));

    GnomeDesktop gnome(bus.bus_address());
    ASSERT_TRUE(loop_until([&] { return gnome.desktop->window_platforms() == std::vector<Platform>{{66, 650, 89}}; }));
    EXPECT_EQ(gnome.desktop->foreground_title(), "Editor");
    EXPECT_EQ(gnome.desktop->fullscreen_front(), std::nullopt);
    EXPECT_GE(gnome.changes, 1);

    // Moved, a video on top of it filling the screen and focused: told by the change signal.
    const int before = gnome.changes;
    ASSERT_TRUE(shell.send(R"([["Editor", 300, 400, 600, 437, false, false, false], )"
                           R"(["Video", 0, 0, 1920, 1080, false, true, true]])"));
    ASSERT_TRUE(loop_until([&] { return gnome.changes > before; }));
    EXPECT_EQ(gnome.desktop->window_platforms(), (std::vector<Platform>{{308, 892, 400}}));
    EXPECT_EQ(gnome.desktop->fullscreen_front(), (ScreenRect{0, 0, 1920, 1080}));
    EXPECT_EQ(gnome.desktop->foreground_title(), "Video");

    // The shell ends (the extension turned off): the X11 windows again.
    const int serving = gnome.changes;
    shell.stop();
    ASSERT_TRUE(loop_until([&] { return gnome.changes > serving; }));
    EXPECT_EQ(gnome.desktop->window_platforms(), std::vector<Platform>{X11_TOP});
    EXPECT_EQ(gnome.desktop->foreground_title(), "an X11 title");
    EXPECT_TRUE(gnome.notices.empty());
}

TEST(ShellExtensionWindows, AMissingExtensionIsNamedOnceForTheRunningShellAndUsedOnceItComes)
{
    core_app();
    const struct {
        const char* what;
        QStringList shell;
        const char* command;
    } cases[] = {
        {"GNOME 43", {"absent", "shell=43.9"}, "gnome-extensions enable pinchlet-windows-legacy@pinchlet.app"},
        {"GNOME 47", {"absent", "shell=47.2"}, "gnome-extensions enable pinchlet-windows@pinchlet.app"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PrivateSecretService bus(false);
        ASSERT_TRUE(bus.ready()) << bus.error();
        FakeWindowList shell(bus.bus_address(), c.shell);
        ASSERT_TRUE(shell.ready());
        GnomeDesktop gnome(bus.bus_address());
        ASSERT_TRUE(loop_until([&] { return !gnome.notices.empty(); }));
        ASSERT_EQ(gnome.notices.size(), 1u);
        EXPECT_NE(gnome.notices[0].find(c.command), std::string::npos) << gnome.notices[0];
        EXPECT_EQ(gnome.desktop->window_platforms(), std::vector<Platform>{X11_TOP});

        // Turned on while the pet runs: its windows from then on, and nothing more said.
        FakeWindowList extension(bus.bus_address(), {});
        ASSERT_TRUE(extension.ready());
        ASSERT_TRUE(extension.send(R"([["Editor", 58, 89, 600, 437, false, false, true]])"));
        ASSERT_TRUE(loop_until([&] {
            return gnome.desktop->window_platforms() == std::vector<Platform>{{66, 650, 89}};
        }));
        EXPECT_EQ(gnome.notices.size(), 1u);
    }
}

TEST(ShellExtensionWindows, AShellThatDoesNotAnswerLeavesTheX11WindowsWithoutWaitingForIt)
{
    core_app();
    PrivateSecretService bus(false);
    ASSERT_TRUE(bus.ready()) << bus.error();
    FakeWindowList silent(bus.bus_address(), {"silent"});
    ASSERT_TRUE(silent.ready());
    TempDir dir;
    const std::filesystem::path log = dir.path() / "pinchlet.log";
    set_log_file(log);
    GnomeDesktop gnome(bus.bus_address(), 300);
    // Asked while the question is out: the X11 windows at once.
    EXPECT_EQ(gnome.desktop->window_platforms(), std::vector<Platform>{X11_TOP});
    EXPECT_EQ(gnome.desktop->foreground_title(), "an X11 title");
    // The question times out, which is logged: still the X11 windows, and nothing for the user
    // to turn on.
    ASSERT_TRUE(
        loop_until([&] { return read_file(log).find("did not tell the windows within 300 ms") != std::string::npos; }));
    EXPECT_EQ(gnome.desktop->window_platforms(), std::vector<Platform>{X11_TOP});
    EXPECT_TRUE(gnome.notices.empty());
    set_log_file({});
}
