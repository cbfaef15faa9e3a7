// The pet's tray icon with real tray hosts: an XEmbed tray (trayer) on the test display, and a
// StatusNotifierWatcher on a private session bus. Through the icon the crab is sent away, called
// back where it was, and stays away after a restart.
#include <QProcess>
#include <QProcessEnvironment>

#include <nlohmann/json.hpp>

#include <signal.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "core/sprites.h"
#include "pet_process.h"
#include "tray_host.h"
#include "secret_service.h"

// Xlib's macros (None, Bool) after everything else.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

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
    e2e::XEmbedTray tray;
    ASSERT_TRUE(tray.ok()) << "trayer did not take the tray";
    e2e::PetProcess pet;
    pet.start();
    ASSERT_TRUE(e2e::wait_greeting_over(30s));
    std::optional<e2e::Window> icon;
    ASSERT_TRUE(e2e::eventually(30s, [&] { return (icon = e2e::embedded_icon(pet.pid())).has_value(); }))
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
    ASSERT_TRUE(e2e::eventually(30s, [&] { return (icon = e2e::embedded_icon(pet.pid())).has_value(); }));
    ASSERT_TRUE(e2e::wait_main_window(30s));
    EXPECT_TRUE(on_screen().empty()) << "the pet sent away shows after a restart";

    // "Show Pinchlet" calls it back.
    ASSERT_TRUE(
        e2e::choose_menu_entry_at(icon->rect.x + icon->rect.width / 2, icon->rect.y + icon->rect.height / 2, 1));
    EXPECT_TRUE(e2e::eventually(20s, [] { return crab_shown(); }));
}

TEST_F(TrayTest, TheSizeChosenInTheTrayShowsAtOnceAndAfterARestart)
{
    e2e::XEmbedTray tray;
    ASSERT_TRUE(tray.ok()) << "trayer did not take the tray";
    e2e::PetProcess pet;
    pet.start();
    ASSERT_TRUE(e2e::wait_greeting_over(30s));
    std::optional<e2e::Window> icon;
    ASSERT_TRUE(e2e::eventually(30s, [&] { return (icon = e2e::embedded_icon(pet.pid())).has_value(); }));
    const auto small = e2e::main_window();
    ASSERT_TRUE(small);

    // "Size" is the menu's third entry; Return opens it on its first, "Small"; two down, "Large".
    const auto before = e2e::popups().size();
    ASSERT_TRUE(
        e2e::choose_menu_entry_at(icon->rect.x + icon->rect.width / 2, icon->rect.y + icon->rect.height / 2, 3));
    ASSERT_TRUE(e2e::eventually(20s, [&] { return e2e::popups().size() >= before + 2; })) << "no Size menu";
    xdesk::capture({"xdotool", "key", "--delay", "60", "Down", "Down", "Return"});
    std::optional<e2e::Window> large;
    EXPECT_TRUE(e2e::eventually(20s, [&] { return (large = e2e::main_window(display(), 3)).has_value(); }))
        << "no crab of 216x168";
    if (large) {
        EXPECT_EQ(large->rect.y + 168, small->rect.y + 56) << "on the ground line still";
    }
    EXPECT_TRUE(e2e::eventually(20s, [&] { return saved_state(pet).value("size", 0) == 3; }));

    // Started again, it is as large.
    kill(pet.pid(), SIGTERM);
    ASSERT_EQ(pet.wait_exit(20s), 0);
    pet.start();
    EXPECT_TRUE(e2e::wait_main_window(30s, 3)) << "not large after a restart";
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
    std::ifstream log(pet.dir().path() / "pinchlet.log");
    std::stringstream logged;
    logged << log.rdbuf();
    EXPECT_EQ(logged.str(), "") << "the pet logged something";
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
