#include "app/bubble.h"
#include "app/picture_window.h"
#include "pet_fixture.h"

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
