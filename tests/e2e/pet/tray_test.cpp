// The pet's tray icon with real tray hosts: an XEmbed tray (trayer) on the test display, and a
// StatusNotifierWatcher on a private session bus. Through the icon the crab is sent away, called
// back where it was, and stays away after a restart.
#include <QProcess>
#include <QProcessEnvironment>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "core/sprites.h"
#include "pet_process.h"
#include "secret_service.h"

// Xlib's macros (None, Bool) after everything else.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

using namespace std::chrono_literals;

namespace {

Display* display()
{
    static Display* d = [] {
        e2e::ignore_x_errors();
        return XOpenDisplay(nullptr);
    }();
    return d;
}

// trayer, an XEmbed system tray, at the top right of the test display while the test runs.
class XEmbedTray {
public:
    XEmbedTray()
    {
        std::vector<std::string> words = {
            "trayer", "--edge",   "top", "--align",       "right", "--widthtype",       "pixel", "--width",
            "120",    "--height", "32",  "--SetDockType", "false", "--SetPartialStrut", "false"};
        std::vector<char*> argv;
        for (auto& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawnp(&pid_, "trayer", &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        Display* d = display();
        const Atom selection = XInternAtom(d, "_NET_SYSTEM_TRAY_S0", False);
        ok_ = pid_ > 0 && e2e::eventually(60s, [&] { return XGetSelectionOwner(d, selection) != 0; });
    }
    ~XEmbedTray()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool ok() const { return ok_; }

private:
    pid_t pid_ = -1;
    bool ok_ = false;
};

long window_pid(::Window w)
{
    Display* d = display();
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data)
            == Success
        && data && count == 1)
        pid = *reinterpret_cast<long*>(data);
    if (data)
        XFree(data);
    return pid;
}

// The pet's window inside another program's window, shown, with its place on the screen: the
// icon as the tray embedded it.
std::optional<e2e::Window> embedded_icon(pid_t pet)
{
    Display* d = display();
    std::optional<e2e::Window> found;
    const std::function<void(::Window, int)> walk = [&](::Window w, int depth) {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &count))
            return;
        for (unsigned int i = 0; i < count && !found; ++i) {
            XWindowAttributes a{};
            if (depth > 0 && window_pid(children[i]) == pet && XGetWindowAttributes(d, children[i], &a)
                && a.map_state == IsViewable) {
                int x = 0, y = 0;
                ::Window child = 0;
                XTranslateCoordinates(d, children[i], root, 0, 0, &x, &y, &child);
                found = e2e::Window{children[i], {x, y, a.width, a.height}};
            } else {
                walk(children[i], depth + 1);
            }
        }
        if (children)
            XFree(children);
    };
    walk(DefaultRootWindow(d), 0);
    return found;
}

// How many pixels of the window show the crab's shell colour.
int shell_pixels(const e2e::Window& w)
{
    XImage* image = XGetImage(display(), w.id, 0, 0, w.rect.width, w.rect.height, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    int n = 0;
    for (int y = 0; y < w.rect.height; ++y)
        for (int x = 0; x < w.rect.width; ++x)
            n += (XGetPixel(image, x, y) & 0xffffff) == 0xDA7756;
    XDestroyImage(image);
    return n;
}

// The pet's windows that show on the screen (the test display is 1920x1080).
std::vector<e2e::Window> on_screen()
{
    std::vector<e2e::Window> shown;
    for (const auto& w : e2e::pet_windows())
        if (w.rect.x + w.rect.width > 0 && w.rect.y + w.rect.height > 0 && w.rect.x < 1920 && w.rect.y < 1080)
            shown.push_back(w);
    return shown;
}

nlohmann::json saved_state(const e2e::PetProcess& pet)
{
    std::ifstream in(pet.dir().path() / "state.json");
    return nlohmann::json::parse(in, nullptr, false);
}

// A left click on the icon, `dx` pixels right of its centre: two clicks in one spot soon after
// each other are a double click.
void click(const e2e::Window& w, int dx = 0)
{
    xdesk::capture({"xdotool", "mousemove", std::to_string(w.rect.x + w.rect.width / 2 + dx),
                    std::to_string(w.rect.y + w.rect.height / 2), "click", "1"});
}

// The crab on the screen, at `at` when given.
bool crab_shown(std::optional<xdesk::Rect> at = std::nullopt)
{
    const auto main = e2e::main_window();
    return main && main->rect.x > -1000 && (!at || main->rect == *at);
}

} // namespace

class TrayTest : public xdesk::XDesktopTest { };

TEST_F(TrayTest, XEmbedTrayHidesAndShowsThePetAndKeepsTheChoiceOverARestart)
{
    XEmbedTray tray;
    ASSERT_TRUE(tray.ok()) << "trayer did not take the tray";
    e2e::PetProcess pet;
    pet.start();
    ASSERT_TRUE(e2e::wait_greeting_over(30s));
    std::optional<e2e::Window> icon;
    ASSERT_TRUE(e2e::eventually(30s, [&] { return (icon = embedded_icon(pet.pid())).has_value(); }))
        << "the icon is not in the tray";
    EXPECT_LE(icon->rect.width, 64);
    // The crab's 18 cells across fill most of the icon's width, in the crab's own colours.
    EXPECT_TRUE(e2e::eventually(20s, [&] { return shell_pixels(*icon) >= icon->rect.width * icon->rect.width / 8; }))
        << "the icon does not show the crab: " << shell_pixels(*icon) << " shell pixels";
    const xdesk::Rect crab = e2e::main_window()->rect;

    // The menu's first entry: "Hide Pinchlet".
    ASSERT_TRUE(
        e2e::choose_menu_entry_at(icon->rect.x + icon->rect.width / 2, icon->rect.y + icon->rect.height / 2, 1));
    EXPECT_TRUE(e2e::eventually(20s, [] { return on_screen().empty(); })) << "a window of the pet stays on screen";
    EXPECT_TRUE(e2e::eventually(20s, [&] { return saved_state(pet).value("hidden", false); }));

    // A left click shows it where it was, another sends it away.
    click(*icon, -icon->rect.width / 4);
    EXPECT_TRUE(e2e::eventually(20s, [&] { return crab_shown(crab); })) << "the crab is not back where it was";
    EXPECT_TRUE(e2e::eventually(20s, [&] { return !saved_state(pet).value("hidden", true); }));
    click(*icon, icon->rect.width / 4);
    EXPECT_TRUE(e2e::eventually(20s, [] { return on_screen().empty(); }));

    // Stopped and started again, it stays away: its window opens off the screen.
    kill(pet.pid(), SIGTERM);
    ASSERT_EQ(pet.wait_exit(20s), 0);
    EXPECT_TRUE(saved_state(pet).value("hidden", false));
    pet.start();
    ASSERT_TRUE(e2e::eventually(30s, [&] { return (icon = embedded_icon(pet.pid())).has_value(); }));
    ASSERT_TRUE(e2e::wait_main_window(30s));
    EXPECT_TRUE(on_screen().empty()) << "the pet sent away shows after a restart";

    // "Show Pinchlet" calls it back.
    ASSERT_TRUE(
        e2e::choose_menu_entry_at(icon->rect.x + icon->rect.width / 2, icon->rect.y + icon->rect.height / 2, 1));
    EXPECT_TRUE(e2e::eventually(20s, [] { return crab_shown(); }));
}

TEST_F(TrayTest, WithoutATrayHostNothingBreaksAndNothingIsLogged)
{
    e2e::PetProcess pet;
    pet.start();
    ASSERT_TRUE(e2e::wait_greeting_over(30s));
    auto main = e2e::main_window();
    ASSERT_TRUE(main);
    ASSERT_TRUE(e2e::choose_menu_entry(*main, 14)); // "Quit (close completely)"
    EXPECT_EQ(pet.wait_exit(20s), 0);
    EXPECT_FALSE(std::filesystem::exists(pet.dir() / "pinchlet.log"));
    std::ifstream out(pet.dir().path() / "stdout.txt");
    std::stringstream said;
    said << out.rdbuf();
    for (const char* word : {"tray", "Tray", "StatusNotifier", "D-Bus", "DBus"})
        EXPECT_EQ(said.str().find(word), std::string::npos) << "the pet wrote of the tray: " << said.str();
}

namespace {

// The test's StatusNotifierWatcher, serving on a private bus until it goes away.
class Watcher {
public:
    explicit Watcher(const std::string& bus)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromStdString(bus));
        process_.setProcessEnvironment(env);
        process_.start(SNI_WATCHER, {});
        ready_ = wait_for("ready").has_value();
    }
    ~Watcher()
    {
        process_.kill();
        process_.waitForFinished();
    }
    bool ready() const { return ready_; }
    // Waits for a line that holds `text`; the line.
    std::optional<std::string> wait_for(const std::string& text)
    {
        for (;;) {
            const auto end = out_.find('\n');
            if (end != std::string::npos) {
                std::string line = out_.substr(0, end);
                out_.erase(0, end + 1);
                if (line.find(text) != std::string::npos)
                    return line;
                continue;
            }
            if (!process_.waitForReadyRead(60000))
                return std::nullopt;
            out_ += process_.readAll().toStdString();
        }
    }

private:
    QProcess process_;
    std::string out_;
    bool ready_ = false;
};

} // namespace

TEST_F(TrayTest, StatusNotifierItemRegistersWithTheWatcherAndExportsItsMenu)
{
    PrivateSecretService bus(false);
    ASSERT_TRUE(bus.ready()) << bus.error();
    Watcher watcher(bus.bus_address());
    ASSERT_TRUE(watcher.ready());
    e2e::PetProcess pet;
    pet.start(bus.bus_address());
    const auto item = watcher.wait_for("item ");
    ASSERT_TRUE(item) << "no item registered with the watcher";
    const std::string service = item->substr(item->rfind(' ') + 1);
    ASSERT_TRUE(e2e::wait_greeting_over(30s));
    const auto call = [&](const std::string& path, const std::string& method, std::vector<std::string> args = {}) {
        std::vector<std::string> words = {"--dest=" + service, path, method};
        words.insert(words.end(), args.begin(), args.end());
        return bus.dbus_send(words);
    };
    const auto item_property = [&](const std::string& name) {
        return call("/StatusNotifierItem", "org.freedesktop.DBus.Properties.Get",
                    {"string:org.kde.StatusNotifierItem", "string:" + name});
    };
    EXPECT_NE(item_property("ToolTip").find("Pinchlet: idle"), std::string::npos) << item_property("ToolTip");
    const std::string menu_reply = item_property("Menu");
    std::smatch found_path;
    ASSERT_TRUE(std::regex_search(menu_reply, found_path, std::regex("object path \"([^\"]+)\"")))
        << "no menu on the item: " << menu_reply;
    const std::string menu_path = found_path[1];

    // The menu as the host reads it: the tray's entries, then the crab's own.
    call(menu_path, "com.canonical.dbusmenu.AboutToShow", {"int32:0"});
    const std::string layout =
        call(menu_path, "com.canonical.dbusmenu.GetLayout", {"int32:0", "int32:-1", "array:string:"});
    std::size_t at = 0;
    for (const char* label : {"Hide Pinchlet", "Bring Pinchlet back", "Help me with my work (AI)", "Go for a walk",
                              "Sounds", "Check for updates", "Sleep 💤", "Quit (close completely)"}) {
        const std::size_t found = layout.find(std::string("\"") + label + "\"", at);
        EXPECT_NE(found, std::string::npos) << label << " is not in the menu (in order):\n" << layout;
        if (found != std::string::npos)
            at = found;
    }

    // "Hide Pinchlet" clicked in the host's menu sends the crab away; the host's activation (a
    // left click) calls it back, and a second one sends it away again.
    const xdesk::Rect crab = e2e::main_window()->rect;
    const std::size_t hide = layout.find("\"Hide Pinchlet\"");
    ASSERT_NE(hide, std::string::npos);
    const std::size_t id_at = layout.rfind("int32 ", hide);
    ASSERT_NE(id_at, std::string::npos);
    const std::string id = std::to_string(std::stoi(layout.substr(id_at + 6)));
    call(menu_path, "com.canonical.dbusmenu.Event", {"int32:" + id, "string:clicked", "variant:int32:0", "uint32:0"});
    EXPECT_TRUE(e2e::eventually(20s, [] { return on_screen().empty(); })) << "entry " << id;
    EXPECT_TRUE(e2e::eventually(20s, [&] { return item_property("ToolTip").find("(hidden)") != std::string::npos; }));
    call("/StatusNotifierItem", "org.kde.StatusNotifierItem.Activate", {"int32:0", "int32:0"});
    EXPECT_TRUE(e2e::eventually(20s, [&] { return crab_shown(crab); }));
    call("/StatusNotifierItem", "org.kde.StatusNotifierItem.Activate", {"int32:0", "int32:0"});
    EXPECT_TRUE(e2e::eventually(20s, [] { return on_screen().empty(); }));
}
