// The first start without a name: the setup dialogs come up in front with the focus, the name
// typed there is kept in config.json (with what else the file held, and never the key), and the
// next start goes straight to the pet and greets the user by that name.
#include <QApplication>
#include <QImage>

#include <signal.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "app/bubble.h"
#include "core/lines.h"
#include "core/local_time.h"
#include "dialogs.h"
#include "pet_process.h"
#include "secret_service.h"

using namespace std::chrono_literals;

class FirstRunTest : public xdesk::XDesktopTest { };

namespace {

// Answers the three setup dialogs: the name, the key, and "No" to starting at login.
void answer_setup(const std::string& name, const std::string& key)
{
    std::string dialog;
    for (const std::string& answer : {name, key}) {
        dialog = e2e::wait_dialog("Pinchlet setup", 10s, dialog);
        ASSERT_FALSE(dialog.empty());
        ASSERT_TRUE(e2e::eventually(3s, [&] { return e2e::focused_window() == dialog; }));
        e2e::type(answer);
        e2e::keys({"Return"});
    }
    ASSERT_FALSE(e2e::wait_dialog("Pinchlet setup", 5s, dialog).empty());
    e2e::keys({"Escape"});
}

// The "brain" option the pet saved when it was stopped: on when it held a key.
std::string stop_and_read_state(e2e::PetProcess& pet)
{
    kill(pet.pid(), SIGTERM);
    EXPECT_EQ(pet.wait_exit(5s), 0);
    return pet.dir().read("state.json");
}

// The pet's bubble as the X server shows it, once one is mapped (waiting up to `limit`).
QImage shown_bubble(std::chrono::milliseconds limit, const TempDir& dir)
{
    const auto pet = e2e::main_window();
    std::optional<e2e::Window> bubble;
    e2e::eventually(limit, [&] {
        for (const auto& w : e2e::pet_windows())
            if (!pet || w.id != pet->id)
                bubble = w;
        return bubble.has_value();
    });
    if (!bubble)
        return {};
    const auto file = dir / "bubble.png";
    xdesk::capture({"import", "-window", std::to_string(bubble->id), file.string()});
    return QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
}

bool same_pixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                return false;
    return true;
}

// The pet's greeting for this hour of the day, drawn by this process on the same display.
QImage greeting_bubble(const std::string& name)
{
    static int argc = 1;
    static char arg0[] = "first-run-test";
    static char* argv[] = {arg0, nullptr};
    static auto* app = new QApplication(argc, argv);
    (void)app;
    const auto hour = local_tm(std::time(nullptr)).tm_hour;
    Bubble bubble(nullptr, QString::fromStdString(with_name(GREETINGS.at(hour_bracket(hour)), name)),
                  Bubble::pet_style());
    return bubble.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST_F(FirstRunTest, TheNameTypedAtTheFirstStartIsKept)
{
    const std::string key = "AIzaFirstRunTestKey0123456789";
    e2e::PetProcess pet("{\n \"openrouter_model\": \"my/model\"\n}");
    setenv("XDG_CONFIG_HOME", pet.dir().path().c_str(), 1); // where an autostart entry would go
    pet.start();                                            // no Secret Service: the key cannot be stored

    const std::string name_box = e2e::wait_dialog("Pinchlet setup", 10s);
    ASSERT_FALSE(name_box.empty()) << "the name dialog";
    EXPECT_TRUE(e2e::framed(name_box));
    EXPECT_TRUE(e2e::eventually(3s, [&] { return e2e::focused_window() == name_box; })) << "it has the focus";
    EXPECT_FALSE(e2e::main_window()) << "the pet comes after the setup";
    e2e::type("  Ada Lovelace ");
    e2e::keys({"Return"});

    const std::string key_box = e2e::wait_dialog("Pinchlet setup", 5s, name_box);
    ASSERT_FALSE(key_box.empty()) << "the key dialog";
    EXPECT_TRUE(e2e::eventually(3s, [&] { return e2e::focused_window() == key_box; }));
    e2e::type(key);
    e2e::keys({"Return"});

    const std::string autostart_box = e2e::wait_dialog("Pinchlet setup", 5s, key_box);
    ASSERT_FALSE(autostart_box.empty()) << "the autostart question";
    EXPECT_TRUE(e2e::eventually(3s, [&] { return e2e::focused_window() == autostart_box; }));
    e2e::keys({"Escape"}); // no

    ASSERT_TRUE(e2e::wait_main_window(30s));
    // The store refused the key: the user is told, the log says so without the key.
    EXPECT_FALSE(e2e::wait_dialog("Pinchlet setup", 5s).empty()) << "the warning about the key";
    const std::string config = pet.dir().read("config.json");
    EXPECT_NE(config.find("\"name\": \"Ada Lovelace\""), std::string::npos) << config;
    EXPECT_NE(config.find("\"openrouter_model\": \"my/model\""), std::string::npos) << config;
    EXPECT_EQ(config.find(key), std::string::npos) << config;
    const std::string log = pet.dir().read("pinchlet.log");
    EXPECT_NE(log.find("first_run"), std::string::npos) << log;
    EXPECT_EQ(log.find(key), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(pet.dir() / "autostart")) << "no autostart entry after \"No\"";

    kill(pet.pid(), SIGTERM);
    ASSERT_EQ(pet.wait_exit(5s), 0);
    pet.start();
    EXPECT_TRUE(e2e::wait_main_window(30s)) << "the second start shows the pet";
    const QImage greeting = shown_bubble(3s, pet.dir());
    EXPECT_FALSE(greeting.isNull()) << "the greeting";
    EXPECT_TRUE(same_pixels(greeting, greeting_bubble("Ada Lovelace"))) << "greets the user by the name typed";
    EXPECT_FALSE(same_pixels(greeting, greeting_bubble("Ada"))) << "(a bubble with another name looks different)";
    EXPECT_TRUE(e2e::wait_dialog("Pinchlet setup", 2s).empty()) << "and asks nothing";
    EXPECT_EQ(pet.dir().read("config.json"), config);
}

// A stop asked for while the setup waits for an answer ends the program at once; nothing is saved.
TEST_F(FirstRunTest, StoppedDuringTheSetup)
{
    e2e::PetProcess pet("{}");
    pet.start();
    ASSERT_FALSE(e2e::wait_dialog("Pinchlet setup", 10s).empty());
    kill(pet.pid(), SIGTERM);
    EXPECT_EQ(pet.wait_exit(5s), 0);
    EXPECT_EQ(pet.dir().read("config.json"), "{}");
    EXPECT_FALSE(e2e::main_window());
}

// The key typed at the first run goes to the Secret Service and is there at the next start; a
// frozen keyring holds up neither the setup nor the pet.
TEST_F(FirstRunTest, TheKeyGoesToTheSecretService)
{
    for (const bool frozen : {false, true}) {
        SCOPED_TRACE(frozen ? "frozen keyring" : "keyring");
        PrivateSecretService service;
        ASSERT_TRUE(service.ready()) << service.error();
        e2e::PetProcess pet("{}");
        pet.start(service.bus_address());
        if (frozen)
            service.freeze();
        answer_setup("Ada", "AIzaSecretServiceTestKey0123456");
        const auto answered = std::chrono::steady_clock::now();
        ASSERT_TRUE(e2e::wait_main_window(30s));
        EXPECT_LT(std::chrono::steady_clock::now() - answered, 3s);
        EXPECT_NE(stop_and_read_state(pet).find("\"brain\": true"), std::string::npos) << "the key is held";
        if (frozen)
            continue;
        pet.start(service.bus_address());
        ASSERT_TRUE(e2e::wait_main_window(30s));
        EXPECT_NE(stop_and_read_state(pet).find("\"brain\": true"), std::string::npos) << "and read back";
        EXPECT_EQ(pet.dir().read("config.json").find("AIza"), std::string::npos);
    }
}
