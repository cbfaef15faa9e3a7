#include "app/bubble.h"
#include "app/picture_window.h"
#include "pet_fixture.h"

class LifecycleTest : public PetTest { };

TEST_F(LifecycleTest, TheBrainOptionFollowsTheKeys)
{
    dir.write("state.json", R"({"brain": true, "gravity": false, "sounds": false})");
    Pinchlet& p = pet();
    EXPECT_FALSE(p.opt_brain) << "no key configured: off whatever is saved";
    EXPECT_FALSE(p.opt_gravity);
    EXPECT_FALSE(p.opt_sounds);
    EXPECT_FALSE(p.opt_pomo);

    keys->set("mistral_key", "late-key"); // the credential store answered after the start
    p.keys_arrived();
    EXPECT_TRUE(p.opt_brain);

    pet_.reset();
    dir.write("state.json", R"({"brain": false})");
    EXPECT_FALSE(pet().opt_brain) << "switched off by the user, a key does not switch it on";
    pet().keys_arrived();
    EXPECT_FALSE(pet().opt_brain);
}

TEST_F(LifecycleTest, QuitSavesTheStateAndClosesEveryWindow)
{
    dir.write("state.json", R"({"commits": 3, "mine": [1, 2]})");
    Pinchlet& p = pet();
    p.say("bye");
    QPointer<Bubble> bubble = p.bubble;
    p.quit();
    EXPECT_FALSE(p.root);
    EXPECT_FALSE(bubble) << "the bubble went with the main window";
    EXPECT_EQ(dir.read("state.json"),
              R"({"commits": 3, "mine": [1, 2], "sounds": true, "brain": false, "gravity": true})");
}
