#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include "made_font.h"
#include "pet_fixture.h"
#include "pinchlet/menu.h"

namespace {

class MenuTest : public PetTest {
protected:
    // What the user reads: a single '&' marks a keyboard shortcut and is not shown.
    static std::string shown(const QAction* a)
    {
        return a->text().replace("&&", "\x01").remove('&').replace('\x01', '&').toStdString();
    }
    std::vector<std::string> labels(QMenu* menu)
    {
        std::vector<std::string> out;
        for (QAction* a : menu->actions())
            out.push_back(a->isSeparator() ? "--" : shown(a));
        return out;
    }
    QAction* entry(QMenu* menu, const std::string& label)
    {
        for (QAction* a : menu->actions())
            if (shown(a) == label)
                return a;
        return nullptr;
    }
};

TEST_F(MenuTest, EntriesFollowTheSituation)
{
    struct Case {
        long long commits;
        PetState state;
        bool shelly;
        std::string commit_line, sleep_line, friend_line;
    } cases[] = {
        {0, PetState::idle, false, "Commits shipped: 0", "Sleep 💤", "Summon friend (Shelly)"},
        {24, PetState::walking, true, "Commits shipped: 24", "Sleep 💤", "Dismiss Shelly"},
        {25, PetState::napping, false, "Commits shipped: 25 👑", "Wake up ☀️", "Summon friend (Shelly)"},
        {40, PetState::sleeping, true, "Commits shipped: 40 👑", "Sleep 💤", "Dismiss Shelly"},
    };
    rng.strict = false; // Shelly draws where she appears and when she argues
    for (const auto& c : cases) {
        still_pet().st["commits"] = c.commits;
        if (c.shelly)
            root().critters.summon_friend();
        else
            root().critters.dismiss_friend();
        pet().state = c.state;
        std::unique_ptr<QMenu> menu(build_menu(root()));
        const std::vector<std::string> want = {"Help me with my work (AI)",
                                               "Roast me (AI)",
                                               "Say something",
                                               "Go for a walk",
                                               "Play football ⚽",
                                               c.friend_line,
                                               "--",
                                               "AI brain",
                                               "Sounds",
                                               "Gravity & window surfing",
                                               "Pomodoro enforcer",
                                               "Set API key…",
                                               "Check for updates",
                                               "--",
                                               c.commit_line,
                                               c.sleep_line,
                                               "Quit (close completely)"};
        EXPECT_EQ(labels(menu.get()), want);
        EXPECT_FALSE(entry(menu.get(), c.commit_line)->isEnabled());
    }
}

TEST_F(MenuTest, CheckItemsShowAndFlipTheirFlags)
{
    Pet& p = still_pet();
    rng.strict = false;
    p.opt_sounds = true;
    p.opt_gravity = false;
    std::unique_ptr<QMenu> menu(build_menu(root()));
    EXPECT_TRUE(entry(menu.get(), "Sounds")->isChecked());
    EXPECT_FALSE(entry(menu.get(), "Gravity & window surfing")->isChecked());
    entry(menu.get(), "Sounds")->trigger();
    entry(menu.get(), "Pomodoro enforcer")->trigger();
    EXPECT_TRUE(p.opt_sounds) << "an action runs once the menu has returned from the choice";
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(p.opt_sounds);
    EXPECT_TRUE(p.opt_pomo);
    EXPECT_EQ(root().pomodoro.pomo_end, clock.now() + 1500);
    EXPECT_EQ(p.st["sounds"], false);
}

// An emoji that the menu's font reports absurdly wide is left out of its entry, instead of making
// the menu as wide as the screen with that entry blank.
TEST_F(MenuTest, AnEmojiWithAbsurdMetricsIsLeftOutOfItsEntry)
{
    rng.strict = false;
    const int usual_width = std::unique_ptr<QMenu>(build_menu(root()))->sizeHint().width();
    const QFont usual = QApplication::font("QMenu");
    QApplication::setFont(with_made_fallback(usual, "Made Wide", {.advance = 65535}), "QMenu");
    std::unique_ptr<QMenu> menu(build_menu(root()));
    const int width = menu->sizeHint().width();
    QApplication::setFont(usual, "QMenu");
    EXPECT_TRUE(entry(menu.get(), "Play football "));
    EXPECT_TRUE(entry(menu.get(), "Sleep "));
    EXPECT_LE(width, usual_width);
}

} // namespace
