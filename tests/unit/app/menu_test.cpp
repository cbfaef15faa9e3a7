#include <QAction>
#include <QMenu>

#include "pet_fixture.h"
#include "pinchlet/menu.h"

namespace {

class MenuTest : public PetTest {
protected:
    std::vector<std::string> labels(QMenu* menu)
    {
        std::vector<std::string> out;
        for (QAction* a : menu->actions())
            out.push_back(a->isSeparator() ? "--" : a->text().toStdString());
        return out;
    }
    QAction* entry(QMenu* menu, const std::string& label)
    {
        for (QAction* a : menu->actions())
            if (a->text().toStdString() == label)
                return a;
        return nullptr;
    }
};

TEST_F(MenuTest, EntriesFollowTheSituation)
{
    struct Case {
        long long commits;
        PetState state;
        std::string commit_line, sleep_line;
    } cases[] = {
        {0, PetState::idle, "Commits shipped: 0", "Sleep 💤"},
        {24, PetState::walking, "Commits shipped: 24", "Sleep 💤"},
        {25, PetState::napping, "Commits shipped: 25 👑", "Wake up ☀️"},
        {40, PetState::sleeping, "Commits shipped: 40 👑", "Sleep 💤"},
    };
    for (const auto& c : cases) {
        still_pet().st["commits"] = c.commits;
        pet().state = c.state;
        std::unique_ptr<QMenu> menu(build_menu(root()));
        const std::vector<std::string> want = {"Help me with my work (AI)",
                                               "Roast me (AI)",
                                               "Say something",
                                               "Go for a walk",
                                               "Play football ⚽",
                                               "--",
                                               "AI brain",
                                               "Sounds",
                                               "Gravity & window surfing",
                                               "Pomodoro enforcer",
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
    EXPECT_FALSE(p.opt_sounds);
    EXPECT_TRUE(p.opt_pomo);
    EXPECT_EQ(root().pomodoro.pomo_end, clock.now() + 1500);
    EXPECT_EQ(p.st["sounds"], false);
}

} // namespace
