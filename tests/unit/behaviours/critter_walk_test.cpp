#include <gtest/gtest.h>

#include "behaviours/critter_walk.h"
#include "fake_clock.h"

namespace {

using Frame = CritterWalk::Frame;
using Target = std::optional<std::pair<int, int>>;

TEST(CritterWalk, WalksStraightAtItsSpeedAndStopsShort)
{
    struct Case {
        const char* name;
        Target target;
        std::deque<double> reals; // the change-of-mind draw
        std::deque<int> integers; // a new target
        double x, y;              // after the step
        Target target_after;
    };
    const Case cases[] = {
        {"towards its target", std::pair{30, 140}, {0.9}, {}, 3.6, 104.8, std::pair{30, 140}},
        {"no target yet: a new one", std::nullopt, {}, {0, 148}, 0.0, 106.0, std::pair{0, 148}},
        {"changes its mind", std::pair{30, 140}, {0.004}, {600, 100}, 6.0, 100.0, std::pair{600, 100}},
        {"within its speed: stays, target cleared", std::pair{3, 104}, {0.9}, {}, 0.0, 100.0, std::nullopt},
        {"exactly its speed away: stays", std::pair{6, 100}, {0.9}, {}, 0.0, 100.0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRng rng;
        rng.reals = c.reals;
        rng.integers = c.integers;
        CritterWalk walk{36, 24, 6, 0.0, 100.0, c.target};
        walk.step(rng, Monitor{0, 0, 1920, 1080});
        EXPECT_NEAR(walk.x, c.x, 1e-9);
        EXPECT_NEAR(walk.y, c.y, 1e-9);
        EXPECT_EQ(walk.target, c.target_after);
    }
}

TEST(CritterWalk, ChangesItsFrameEveryFifthStep)
{
    ScriptedRng rng;
    rng.strict = false;
    CritterWalk walk{36, 24, 6, 0.0, 100.0, std::pair{1000, 500}};
    std::vector<Frame> frames;
    for (int i = 0; i < 10; ++i)
        frames.push_back(walk.step(rng, Monitor{0, 0, 1920, 1080}));
    const std::vector<Frame> expected = {Frame::same, Frame::same, Frame::same, Frame::same, Frame::walk1,
                                         Frame::same, Frame::same, Frame::same, Frame::same, Frame::walk2};
    EXPECT_EQ(frames, expected);
}

TEST(CritterWalk, BubbleBesideTheCritterAndOnTheScreen)
{
    struct Case {
        const char* name;
        double x, y;
        std::pair<int, int> pos;
    };
    const Case cases[] = {
        {"right of it, 2 px above it", 100.7, 300.9, {136, 248}},
        {"at the right edge: pushed left", 1900, 300, {1820, 248}},
        {"near the top: held at 0", 100, 20, {136, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(critter_bubble_pos(c.x, c.y, 36, 100, 50, Monitor{0, 0, 1920, 1080}), c.pos);
    }
}

} // namespace
