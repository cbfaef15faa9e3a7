#include <random>

#include "pet_fixture.h"

namespace {

class SeededRng : public Rng {
public:
    explicit SeededRng(unsigned seed) : engine_(seed) { }
    double uniform(double lo, double hi) override { return std::uniform_real_distribution<double>(lo, hi)(engine_); }
    int randint(int lo, int hi) override { return std::uniform_int_distribution<int>(lo, hi)(engine_); }
    double random() override { return uniform(0, 1); }

private:
    std::mt19937 engine_;
};

TEST(Ball, BouncesOffTheFloorAndTheWalls)
{
    const int sw = 1000, sh = 700, ground = sh - BALL_PX;
    struct Case {
        Ball before;
        Ball after;
    } cases[] = {
        {{500, ground - 1, 0, 5}, {500, ground, 0, -(5 + 1.05) * 0.45}}, // fast: bounces
        {{500, ground - 1, 10, 0.5}, {510 * 1.0, ground, 10 * 0.94, 0}}, // slow: stops falling
        {{2, 100, -5, 0}, {0, 101.05, 3, 1.05}},                         // left wall
        {{sw - BALL_PX - 1, 100, 5, 0}, {sw - BALL_PX, 101.05, -3, 1.05}},
    };
    for (const auto& c : cases) {
        Ball b = c.before;
        ball_step(b, Monitor{0, 0, sw, sh + GROUND_ABOVE_BOTTOM});
        EXPECT_NEAR(b.x, c.after.x, 1e-9);
        EXPECT_NEAR(b.y, c.after.y, 1e-9);
        EXPECT_NEAR(b.vx, c.after.vx, 1e-9);
        EXPECT_NEAR(b.vy, c.after.vy, 1e-9);
    }
}

class FootballTest : public PetTest { };

TEST_F(FootballTest, EveryGameEnds)
{
    for (unsigned seed : {1u, 2u, 3u, 7u, 42u, 1234u, 99999u}) {
        SeededRng seeded(seed);
        Pet p(PetWorld{clock, seeded, borrowed<Desktop>(desktop), beeper, dir / "state.json"});
        p.fit_screens(ScreenLayout({{0, 0, 1920, 1080}}));
        p.x = seeded.uniform(0, 1800);
        Football game(p, "Sam");
        game.play_football();
        const double start = clock.now();
        while (p.state == PetState::playing && clock.now() < start + 120) {
            clock.advance(TICK_S);
            game._football_tick(clock.now());
        }
        EXPECT_EQ(p.state, PetState::waving) << seed;
        EXPECT_FALSE(game.ball) << seed;
        EXPECT_GT(clock.now(), game.play_until) << seed;
    }
}

TEST_F(FootballTest, NoGameWhileNappingAndTheBallGoesWithTheGame)
{
    Pet& p = still_pet();
    rng.strict = false;
    p.state = PetState::napping;
    root().football.play_football();
    EXPECT_EQ(p.state, PetState::napping);
    p.state = PetState::idle;
    root().football.play_football();
    ticks(2);
    EXPECT_TRUE(root().football.ball);
    p.wave("clicked");
    ticks(1);
    EXPECT_FALSE(root().football.ball);
}

} // namespace
