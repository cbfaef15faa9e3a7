#include "app/bubble.h"
#include "app/picture_window.h"
#include "pet_fixture.h"
#include "pinchlet/menu.h"

#include <QAction>
#include <QMenu>

class LifecycleTest : public PetTest { };

TEST_F(LifecycleTest, TheBrainOptionFollowsTheKeys)
{
    dir.write("state.json", R"({"brain": true, "gravity": false, "sounds": false})");
    Pet& p = pet();
    EXPECT_FALSE(p.opt_brain) << "no key configured: off whatever is saved";
    EXPECT_FALSE(p.opt_gravity);
    EXPECT_FALSE(p.opt_sounds);
    EXPECT_FALSE(p.opt_pomo);

    keys->set("mistral_key", "late-key"); // the credential store answered after the start
    root().keys_arrived();
    EXPECT_TRUE(p.opt_brain);

    root_.reset();
    dir.write("state.json", R"({"brain": false})");
    EXPECT_FALSE(pet().opt_brain) << "switched off by the user, a key does not switch it on";
    root().keys_arrived();
    EXPECT_FALSE(pet().opt_brain);
}

// Until the credential store has answered, the pet has only config.json's keys: what it saves
// meanwhile keeps the user's "brain" option as they left it, and a choice the user makes in the
// menu meanwhile is theirs. Once the answer is in, the start rule holds.
TEST_F(LifecycleTest, TheBrainOptionIsKeptUntilTheStoreAnswers)
{
    struct Case {
        const char* what;
        const char* saved;   // state.json before the start
        KeySet held;         // the keys at hand before the answer (config.json's, the first run's)
        bool user_flips;     // the user chooses "AI brain" in the menu before the answer
        const char* waiting; // "brain" as saved before the answer ("" when not written)
        KeySet found;        // the lookup's answer (the store's keys over config.json's)
        bool brain_after;    // opt_brain once the answer is in
    };
    const Case cases[] = {
        {"on, the key comes late", R"({"brain": true})", {}, false, "true", {"", "AIza-late", ""}, true},
        {"off stays off", R"({"brain": false})", {}, false, "false", {"", "AIza-late", ""}, false},
        {"never chosen", "{}", {}, false, "", {"", "AIza-late", ""}, true},
        {"never chosen, a key at hand", "{}", {"", "", "file-mistral"}, false, "true", {"", "", "file-mistral"}, true},
        {"on, but the store has no key either", R"({"brain": true})", {}, false, "true", {}, false},
        {"the user turns it on meanwhile", R"({"brain": false})", {}, true, "true", {"", "AIza-late", ""}, true},
    };
    for (const Case& c : cases) {
        root_.reset();
        keys = std::make_shared<ApiKeys>();
        keys->take_found(c.held);
        keys_pending = true;
        dir.write("state.json", c.saved);
        Pet& p = pet();
        EXPECT_EQ(p.opt_brain, c.held.any()) << c.what;
        if (c.user_flips) {
            std::unique_ptr<QMenu> menu(build_menu(root()));
            for (QAction* a : menu->actions())
                if (a->text() == "AI brain")
                    a->trigger();
            QCoreApplication::sendPostedEvents();
        }
        p.save_state();
        const auto saved = nlohmann::json::parse(dir.read("state.json"));
        EXPECT_EQ(saved.contains("brain") ? saved["brain"].dump() : "", c.waiting) << c.what;

        keys->take_found(c.found);
        p.q->put({MessageKind::keys, {}, {}});
        root().handle_queue();
        EXPECT_EQ(p.opt_brain, c.brain_after) << c.what;
    }
}

// Asked for a roast before the credential store has answered, the pet says its keys are still
// loading; once the store has answered with none, that it has no key.
TEST_F(LifecycleTest, BeforeTheKeysHaveLoadedThePetSaysSo)
{
    keys_pending = true;
    Pet& p = pet();
    const auto roast = [&] {
        root().brain.roast_now();
        for (auto& work : workers)
            work();
        workers.clear();
        const auto said = p.q->take();
        return said ? said->text : std::string();
    };
    EXPECT_EQ(roast(), KEYS_LOADING_LINE);
    p.q->put({MessageKind::keys, {}, {}});
    root().handle_queue();
    EXPECT_EQ(roast(), NO_KEY_LINE);
}

TEST_F(LifecycleTest, QuitSavesTheStateAndClosesEveryWindow)
{
    dir.write("state.json", R"({"commits": 3, "mine": [1, 2]})");
    Pet& p = pet();
    p.say("bye");
    QPointer<Bubble> bubble = p.bubble;
    root().quit();
    EXPECT_EQ(dir.read("state.json"),
              R"({"commits": 3, "mine": [1, 2], "sounds": true, "brain": false, "gravity": true})");
    EXPECT_FALSE(p.root->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(p.root);
    EXPECT_FALSE(bubble) << "the bubble went with the main window";
}

// Quitting from inside a handler of the pet's own window (a menu action, a message of the tick):
// the window outlives the handler, the state is saved, and the event loop ends.
TEST_F(LifecycleTest, QuitFromInsideAHandlerEndsTheLoopCleanly)
{
    Pet& p = pet();
    p.root->released = [this](Qt::KeyboardModifiers) { root().quit(); };
    guarded_once(p.root, 0, "test", [this] {
        mouse(QEvent::MouseButtonRelease, {5, 5}, {5, 5}, Qt::NoButton);
        root().tick(); // a tick after quit finds nothing to do harm with
    });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "state.json"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(p.root);
}
