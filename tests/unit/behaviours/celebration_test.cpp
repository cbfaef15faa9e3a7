#include "app/bubble.h"
#include "pet_fixture.h"

namespace {

class CelebrationTest : public PetTest { };

TEST_F(CelebrationTest, TheLineTheCrownTheMoodAndTheFanfare)
{
    struct Case {
        long long count;
        int happiness;
        bool sounds;
        std::string said;
        int happy_after;
        std::size_t beeps;
    } cases[] = {
        {24, 50, true, "SHIPPED!! Commit #24! Confetti protocol engaged. 🎉", 60, 4},
        {25, 95, true, "COMMIT #25!!! I have EARNED MY CROWN. Bow. 👑", 100, 4},
        {26, 80, false, "SHIPPED!! Commit #26! Confetti protocol engaged. 🎉", 90, 0},
    };
    for (const auto& c : cases) {
        Pet& p = still_pet();
        rng.strict = false;
        beeper.beeps.clear();
        p.st["commits"] = c.count;
        p.happiness = c.happiness;
        p.opt_sounds = c.sounds;
        root().commit_tracker.celebrate();
        EXPECT_EQ(p.bubble->text().toStdString(), c.said);
        EXPECT_EQ(p.state, PetState::waving);
        EXPECT_EQ(p.happiness, c.happy_after);
        ASSERT_EQ(beeper.beeps.size(), c.beeps); // the bubble's chirp, then the three notes
        if (c.sounds) {
            EXPECT_EQ(beeper.beeps[1], std::make_pair(523, 70));
            EXPECT_EQ(beeper.beeps[3], std::make_pair(784, 110));
        }
        EXPECT_EQ(root().commit_tracker.confetti.size(), 14u);
        ticks(46);
        EXPECT_TRUE(root().commit_tracker.confetti.empty());
    }
}

} // namespace
