#include "pet_fixture.h"

namespace {

struct Touch {
    int tick;
    double impact;
};

// Drops the pet from `height` px above the ground line with the given start velocity and records
// every touch of the ground: the bounces (a 330 Hz beep) and the final settle.
struct FallRecord {
    std::vector<Touch> bounces;
    Touch settle{0, 0};
};

} // namespace

class FallTest : public PetTest {
protected:
    FallRecord drop(double height, double start_vx, double start_vy)
    {
        Pet& p = pet();
        p.y = p.monitor().ground() - 56 - height;
        p.fall(start_vx, start_vy);
        FallRecord record;
        for (int tick = 1; tick <= 200; ++tick) {
            const double vy_before = p.vy;
            const std::size_t beeps = beeper.beeps.size();
            ticks(1);
            if (beeper.beeps.size() > beeps && beeper.beeps.back() == std::pair{330, 30})
                record.bounces.push_back({tick, vy_before + 1.5});
            if (p.state != PetState::air) {
                record.settle = {tick, vy_before + 1.5};
                break;
            }
        }
        return record;
    }
};

TEST_F(FallTest, TrajectoriesOfFallsAndHops)
{
    struct Case {
        double height, vy;
        std::vector<Touch> bounces;
        Touch settle;
    };
    const Case cases[] = {
        {200, 0, {{16, 24}, {31, 10.5}}, {37, 3.75}},
        {20, 0, {}, {5, 7.5}},
        {0, -14, {{18, 13}}, {26, 5.5}},
        {0, -22, {{29, 21.5}, {43, 10.25}}, {49, 3.875}},
    };
    for (const Case& c : cases) {
        root_.reset();
        beeper.beeps.clear();
        const FallRecord r = drop(c.height, 0, c.vy);
        SCOPED_TRACE(testing::Message() << "height " << c.height << " vy " << c.vy);
        ASSERT_EQ(r.bounces.size(), c.bounces.size());
        for (std::size_t i = 0; i < c.bounces.size(); ++i) {
            EXPECT_EQ(r.bounces[i].tick, c.bounces[i].tick);
            EXPECT_DOUBLE_EQ(r.bounces[i].impact, c.bounces[i].impact);
        }
        EXPECT_EQ(r.settle.tick, c.settle.tick);
        EXPECT_DOUBLE_EQ(r.settle.impact, c.settle.impact);
        EXPECT_EQ(pet().state, PetState::idle);
        EXPECT_EQ(pet().y, pet().monitor().ground() - 56);
        EXPECT_TRUE(pet().support.is_ground());
    }
}

TEST(Physics, BounceThresholdIsNinePixelsPerTick)
{
    for (double impact : {9.0, 9.01}) {
        // Put the body so that it touches the ground this tick at exactly `impact`.
        Body b{100, 1000 - 56 - impact, 0, impact - GRAVITY};
        auto hit = air_step(b, {}, ScreenLayout({{0, 0, 1920, 1080}}), CrabSize());
        ASSERT_TRUE(hit);
        EXPECT_DOUBLE_EQ(hit->impact, impact);
        EXPECT_EQ(hit->impact > BOUNCE_THRESHOLD, impact == 9.01);
    }
}

TEST(Physics, LandingSearch)
{
    const ScreenLayout screen({{0, 0, 1920, 1080}});
    auto land = [&](double bottom_before, double vy_after, std::vector<Platform> plats) {
        Body b{100 - 36, bottom_before - 56, 0, vy_after - GRAVITY}; // centre line at x = 100
        return air_step(b, plats, screen, CrabSize());
    };
    // A top equal to the old bottom, or to the new bottom, is landed on.
    EXPECT_EQ(land(500, 10, {{50, 150, 500}})->what, Support::on({50, 150, 500}));
    EXPECT_EQ(land(490, 10, {{50, 150, 500}})->what, Support::on({50, 150, 500}));
    EXPECT_FALSE(land(489, 10, {{50, 150, 500}}));
    // The highest platform crossed wins; among equal tops the first listed.
    EXPECT_EQ(land(400, 200, {{0, 200, 550}, {0, 200, 450}})->what, Support::on({0, 200, 450}));
    EXPECT_EQ(land(400, 200, {{0, 200, 450}, {10, 300, 450}})->what, Support::on({0, 200, 450}));
    // The centre line exactly on an end still lands; one past it does not.
    EXPECT_TRUE(land(500, 10, {{100, 300, 505}}));
    EXPECT_TRUE(land(500, 10, {{0, 100, 505}}));
    EXPECT_FALSE(land(500, 10, {{101, 300, 505}}));
    // A platform below the ground line still wins over the ground in the same tick.
    EXPECT_EQ(land(990, 30, {{0, 200, 1010}})->what, Support::on({0, 200, 1010}));
    EXPECT_EQ(land(990, 30, {})->what, Support::ground());
}

TEST(Physics, ThrowVelocity)
{
    struct Case {
        Sample a, b;
        double vx, vy;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0.1, 100, 0}, 40, 0},                                           // 1000 px/s
        {{0, 0, 0}, {0.1, 200, 0}, 40, 0},                                           // held at the limit
        {{0, 0, 0}, {0.2, 25, 0}, 5, 0},                                             // below the throw threshold
        {{0, 0, 0}, {0.2, 50, 0}, 10, 0},       {{0, 0, 0}, {0.005, 4, -2}, 10, -5}, // 0.005 s counts as 0.016 s
        {{0, 0, 0}, {0.1, -300, 300}, -40, 40},
    };
    for (const Case& c : cases) {
        const Velocity v = throw_velocity(c.a, c.b);
        EXPECT_DOUBLE_EQ(v.vx, c.vx);
        EXPECT_DOUBLE_EQ(v.vy, c.vy);
    }
}

TEST(Physics, SupportToleranceIsTenPixels)
{
    const Platform stood{100, 500, 300};
    EXPECT_TRUE(support_holds(stood, 200, {{100, 500, 309}}));  // moved down 9
    EXPECT_FALSE(support_holds(stood, 200, {{100, 500, 310}})); // moved down 10
    EXPECT_TRUE(support_holds(stood, 90, {{100, 500, 300}}));   // centre 10 px past the end
    EXPECT_FALSE(support_holds(stood, 89, {{100, 500, 300}}));  // 11 px past
    EXPECT_FALSE(support_holds(stood, 200, {}));
}
