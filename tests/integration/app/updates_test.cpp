// The update check and dialog inside the whole program, against a local server standing in for
// the product site: what the check's worker posts, what the root does with it, and the dialog's
// two answers.
#include <QLabel>

#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "app/bubble.h"
#include "core/error_log.h"
#include "core/saved_state.h"
#include "fake_site.h"
#include "pet_fixture.h"
#include "platform/http_client.h"
#include "scoped_env.h"
#include "update/update_dialog.h"

namespace {

const std::string NEWER = R"({"version": "1.7", "notes": "Sharper claws", "url": "https://example.org/get"})";
const std::string SAME = R"({"version": "1.6"})";

class UpdatesTest : public PetTest {
protected:
    UpdatesTest()
    {
        http = make_http_client();
        settings.site_url = site.url();
    }

    // Runs the workers started so far.
    void run_workers()
    {
        auto started = std::move(workers);
        workers.clear();
        for (auto& work : started)
            work();
    }

    // What the workers posted, in order.
    std::vector<Message> posted()
    {
        std::vector<Message> all;
        while (auto m = pet().q->take())
            all.push_back(std::move(*m));
        return all;
    }

    FakeSite site;
};

} // namespace

TEST_F(UpdatesTest, TheCheckPostsWhatItFound)
{
    const double snoozed = clock.wall() + UPDATE_SNOOZE / 2;
    const double set_ahead = clock.wall() + 30 * UPDATE_SNOOZE; // postponed while the clock was a month ahead
    struct Case {
        const char* what;
        bool manual;
        double snooze;
        int status;
        std::string body;
        std::size_t requests;
        std::optional<MessageKind> kind;
        std::string text;
    };
    const Case cases[] = {
        {"automatic, newer", false, 0, 200, NEWER, 1, MessageKind::update, ""},
        {"automatic, latest", false, 0, 200, SAME, 1, std::nullopt, ""},
        {"automatic, failed", false, 0, 500, NEWER, 1, std::nullopt, ""},
        {"automatic, postponed", false, snoozed, 200, NEWER, 0, std::nullopt, ""},
        {"automatic, postponed with the clock ahead", false, set_ahead, 200, NEWER, 1, MessageKind::update, ""},
        {"manual, postponed, newer", true, snoozed, 200, NEWER, 1, MessageKind::update, ""},
        {"manual, latest", true, 0, 200, SAME, 1, MessageKind::say,
         "We're on the latest — v1.6. Fresh as a crab. 🦀"},
        {"manual, failed", true, 0, 200, "[1.7]", 1, MessageKind::say,
         "Couldn't reach the update server — check your internet?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        site.answer("/version.json", {c.status, c.body});
        const std::size_t before = site.requests().size();
        pet().st["update_snooze"] = c.snooze;
        root().check_update(c.manual);
        run_workers();
        EXPECT_EQ(site.requests().size() - before, c.requests);
        const auto messages = posted();
        ASSERT_EQ(messages.size(), c.kind ? 1u : 0u);
        if (!c.kind)
            continue;
        EXPECT_EQ(messages[0].kind, *c.kind);
        if (*c.kind == MessageKind::update)
            EXPECT_EQ(messages[0].doc, nlohmann::ordered_json::parse(c.body));
        else
            EXPECT_EQ(messages[0].text, c.text);
    }
}

TEST_F(UpdatesTest, TurnedOffTheCheckAfterStartAsksNothingAndTheMenusStillDoes)
{
    check_updates = false;
    site.answer("/version.json", {200, NEWER});
    root().check_update(false);
    EXPECT_TRUE(workers.empty());
    run_workers();
    EXPECT_TRUE(site.requests().empty());
    EXPECT_TRUE(posted().empty());

    root().check_update(true);
    run_workers();
    EXPECT_EQ(site.requests().size(), 1u);
    const auto messages = posted();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageKind::update);
}

TEST_F(UpdatesTest, OneDialogAtATimeAndItsAnswers)
{
    Updates& updates = root().updates;
    const auto doc = nlohmann::ordered_json::parse(NEWER);
    for (int i = 0; i < 2; ++i)
        pet().q->put({MessageKind::update, {}, doc});
    root().handle_queue();
    ASSERT_TRUE(updates._update_open);
    ASSERT_TRUE(updates._update_win);
    EXPECT_EQ(QApplication::topLevelWidgets().count(updates._update_win.data()), 1);
    int dialogs = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        dialogs += dynamic_cast<UpdateDialog*>(w) && w->isVisible() ? 1 : 0;
    EXPECT_EQ(dialogs, 1) << "a second message while it is open does nothing";

    // The close box postpones for a day, and the state on disk says so.
    updates._update_win->close();
    EXPECT_FALSE(updates._update_open);
    EXPECT_DOUBLE_EQ(state_real(pet().st, "update_snooze", 0), clock.wall() + UPDATE_SNOOZE);
    EXPECT_NE(dir.read("state.json").find("\"update_snooze\""), std::string::npos);

    // "Update now": the download page here, from the worker; a second one meanwhile does nothing.
    pet().q->put({MessageKind::update, {}, doc});
    root().handle_queue();
    ASSERT_TRUE(updates._update_open);
    updates.do_update();
    EXPECT_FALSE(updates._update_open);
    pet().q->put({MessageKind::update, {}, doc});
    root().handle_queue();
    updates.do_update();
    ASSERT_EQ(workers.size(), 1u);
    run_workers();
    const auto messages = posted();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageKind::update_fail);
    EXPECT_EQ(messages[0].text, "https://example.org/get");
}

// The version document is outside text: shown cleaned and bounded. A direction override in it
// would turn the dialog's own words around, a control character would show as a box, and a
// version of 5000 digits or notes of 400 lines would make the bubble and the dialog taller than
// the screen (and the bubble stay for minutes).
TEST_F(UpdatesTest, TheDocumentsTextIsShownCleanAndBounded)
{
    const std::string RLO = "\u202e";
    std::string notes = RLO + "Sharper\x07 claws\x1b[0m";
    for (int i = 0; i < 400; ++i)
        notes += "\nmore";
    const nlohmann::ordered_json doc{{"version", RLO + std::string(5000, '9')}, {"notes", notes}};
    pet().q->put({MessageKind::update, {}, doc});
    root().handle_queue();
    Updates& updates = root().updates;
    ASSERT_TRUE(updates._update_win);
    QApplication::processEvents();

    auto* label = updates._update_win->findChild<QLabel*>();
    ASSERT_TRUE(label);
    const std::u32string shown = label->text().toStdU32String();
    for (char32_t c : shown) {
        EXPECT_FALSE(c == 0x202E || c == 0x07 || c == 0x1B) << "U+" << std::hex << static_cast<unsigned>(c);
    }
    EXPECT_NE(label->text().indexOf("Sharper claws"), -1);
    const int screen_h = pet().monitor().ground() + GROUND_ABOVE_BOTTOM;
    EXPECT_LT(updates._update_win->height(), screen_h / 2) << "the dialog fits the screen";

    ASSERT_TRUE(pet().bubble);
    EXPECT_EQ(pet().bubble->text().indexOf(QChar(0x202E)), -1);
    EXPECT_LT(pet().bubble->height(), 200) << "a bubble of a few lines";
    EXPECT_LT(pet().bubble_until - clock.now(), 10) << "it stays for seconds, not minutes";
    updates._update_win->close();
}

// "Update now": the pet says it opened the download page only when the system's opener says it
// did (exit status 0), or is still running (a browser it started in the foreground); a missing
// opener or one that fails (xdg-open's status 3, "no method available", without a browser) gets
// the address instead, and the log says why.
TEST_F(UpdatesTest, TheDownloadPageIsOpenedOrItsAddressShown)
{
    const std::string page = "https://example.org/get";
    const std::string opened = "I opened the download page — grab the new me there! 🦀";
    const std::string not_opened = "I couldn't open the download page — grab the new me here: " + page + " 🦀";
    const struct {
        const char* what;
        const char* opener; // the stand-in xdg-open's script; none when null
        const std::string& line;
        const char* logged; // in the log entry, or null for none
    } cases[] = {
        {"no opener", nullptr, not_opened, "xdg-open could not be started"},
        {"no method available",
         "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"${0%/*}/opened.txt\"\necho 'xdg-open: no method available for opening' "
         ">&2\nexit 3\n",
         not_opened, "xdg-open ended with status 3"},
        {"opened", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"${0%/*}/opened.txt\"\n", opened, nullptr},
    };
    ScopedEnv browser("BROWSER", "");
    ScopedEnv default_browser("DEFAULT_BROWSER", "");
    Updates& updates = root().updates;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir bin; // the only folder on PATH
        ScopedEnv path("PATH", bin.path().string());
        if (c.opener)
            chmod(bin.write("xdg-open", c.opener).c_str(), 0755);
        std::filesystem::remove(dir / "pinchlet.log");
        set_log_file(dir / "pinchlet.log");

        updates.open_download_page(page);
        EXPECT_FALSE(pet().bubble) << "nothing is said before the opener has answered";
        run_workers();
        root().handle_queue();
        ASSERT_TRUE(pet().bubble);
        EXPECT_EQ(pet().bubble->text().toStdString(), c.line);
        if (c.opener) {
            EXPECT_EQ(bin.read("opened.txt"), page + "\n");
        }
        const std::string log = dir.read("pinchlet.log");
        if (c.logged) {
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        } else {
            EXPECT_EQ(log.find("update_open"), std::string::npos) << log;
        }
        set_log_file({});
        pet().close_bubble();
    }
}
