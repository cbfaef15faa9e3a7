#include "pet_fixture.h"

class WanderTest : public PetTest { };

TEST_F(WanderTest, WalkOffTheEndOfAWindowTop)
{
    Pet& p = still_pet();
    const Platform top{400, 600, 500};
    desktop.tops = {top};
    p.support = Support::on(top);
    p.y = 500 - 56;
    p.x = 600 - 36 - 3; // centre line 3 px inside the right end
    p.target_x = 900;
    p.state = PetState::walking;
    ticks(1);
    EXPECT_EQ(p.state, PetState::walking) << "centre line exactly on the end keeps it on";
    ticks(1);
    EXPECT_EQ(p.state, PetState::air);
    EXPECT_EQ(p.vx, 3);
    EXPECT_EQ(p.vy, 0);
}

TEST_F(WanderTest, WalkToItsOwnPositionEndsAtOnce)
{
    Pet& p = still_pet();
    p.x = 500;
    p.target_x = 500;
    p.state = PetState::walking;
    ticks(1);
    EXPECT_EQ(p.state, PetState::idle);
    EXPECT_EQ(p.x, 500);
    EXPECT_FALSE(p.target_x);
}

TEST_F(WanderTest, ChoosingTheNextMovement)
{
    Pet& p = still_pet();
    // r < 0.55 walks on the ground to a random x.
    rng.reals = {0.5};
    rng.integers = {500};
    root().motion.start_wander();
    EXPECT_EQ(p.state, PetState::walking);
    EXPECT_EQ(p.target_x, 500);

    // 0.55 <= r < 0.85 hops with a beep.
    p.state = PetState::idle;
    rng.reals = {0.6, 0.7, 5, 20};
    rng.integers = {};
    root().motion.start_wander();
    EXPECT_EQ(p.state, PetState::air);
    EXPECT_EQ(p.vx, 5);
    EXPECT_EQ(p.vy, -20);
    EXPECT_EQ(beeper.beeps.back(), (std::pair{880, 30}));

    // r >= 0.85 climbs onto a window top above within reach, reading the tops afresh.
    p.support = Support::ground();
    p.x = 300;
    p.y = p.monitor().ground() - 56;
    const Platform high{100, 500, 200};
    desktop.tops = {high, {2000, 2400, 100}};
    const int reads = desktop.platform_reads;
    rng.reals = {0.9, 8}; // climb; on arrival the next wander 8 s later
    rng.integers = {0, 150};
    root().motion.start_wander();
    EXPECT_EQ(desktop.platform_reads, reads + 1);
    EXPECT_EQ(p.state, PetState::gliding);
    EXPECT_EQ(p.glide_target, (std::pair<double, double>{150, 200 - 56}));
    // The glide's length follows the screen's height (the ground line), which the platform
    // gives; 6 s is ample for any screen and well before the next wander, 8 s after arrival.
    ticks(150);
    EXPECT_EQ(p.state, PetState::idle);
    EXPECT_EQ(p.support, Support::on(high));
    EXPECT_EQ(p.x, 150);
}

TEST_F(WanderTest, SupportCheckDropsThePetWhenItsWindowLeaves)
{
    Pet& p = still_pet();
    const Platform top{400, 800, 500};
    desktop.tops = {top};
    p.support = Support::on(top);
    p.x = 500;
    p.y = 500 - 56;
    ticks(1);
    EXPECT_EQ(p.state, PetState::idle);
    desktop.tops = {{400, 800, 509}};
    ticks(30); // past the one-second cache
    EXPECT_EQ(p.state, PetState::idle) << "moved 9 px: still carried, and not followed";
    EXPECT_EQ(p.y, 444);
    desktop.tops = {};
    bool fell = false;
    for (int i = 0; i < 40 && !fell; ++i) {
        ticks(1);
        fell = p.state == PetState::air;
    }
    EXPECT_TRUE(fell);
    for (int i = 0; i < 100 && p.state == PetState::air; ++i)
        ticks(1);
    EXPECT_EQ(p.state, PetState::idle);
    EXPECT_TRUE(p.support.is_ground());
    EXPECT_EQ(p.y, p.monitor().ground() - 56);
}

TEST_F(WanderTest, GravityOffGlidesAndNeverFalls)
{
    Pet& p = still_pet();
    p.opt_gravity = false;
    rng.integers = {10, 50};
    root().motion.start_wander();
    EXPECT_EQ(p.state, PetState::gliding);
    EXPECT_EQ(p.glide_target, (std::pair<double, double>{10, 50}));
    for (int i = 0; i < 300 && p.state == PetState::gliding; ++i)
        ticks(1);
    EXPECT_EQ(p.state, PetState::idle);
    EXPECT_EQ(p.y, 50);
    p.support = Support::none();
    root().motion.check_support();
    EXPECT_EQ(p.state, PetState::idle) << "no support check with gravity off";
}

TEST_F(WanderTest, PlatformsAreCachedForOneSecond)
{
    Pet& p = still_pet();
    p.platforms();
    const int reads = desktop.platform_reads;
    clock.advance(1.0);
    p.platforms();
    EXPECT_EQ(desktop.platform_reads, reads) << "exactly 1.0 s old: cached";
    clock.advance(0.01);
    p.platforms();
    EXPECT_EQ(desktop.platform_reads, reads + 1);
    p.platforms(true);
    EXPECT_EQ(desktop.platform_reads, reads + 2);
}

TEST_F(WanderTest, TickOrderAroundLandingAndFalling)
{
    Pet& p = still_pet();
    // Settling on a window top in this tick: the support check runs in the same tick, and a
    // window top that is already gone drops the pet again at once.
    const Platform top{400, 800, 500};
    desktop.tops = {top};
    p.platforms(true);
    desktop.tops = {};
    p.x = 500;
    p.y = 500 - 56 - 1.5;
    p.fall(0, 0);
    clock.advance(TICK_S);
    root().tick(); // lands on the cached top (impact 1.5), then the check with the same cache holds
    EXPECT_EQ(p.state, PetState::idle);
    EXPECT_EQ(p.support, Support::on(top));
    clock.advance(1.01); // the cache is stale: the check reads again and finds nothing
    root().tick();
    EXPECT_EQ(p.state, PetState::air);

    // A pet that starts to fall in this tick gets no nag in it.
    p.support = Support::on({400, 800, 500});
    p.state = PetState::idle;
    root().nags.next_nag = clock.now();
    clock.advance(TICK_S);
    rng.reals = {100};
    root().tick();
    EXPECT_EQ(p.state, PetState::air) << "no wave: the nag waits for idle or walking";
    EXPECT_DOUBLE_EQ(root().nags.next_nag, clock.now() + 100) << "but its deadline moved on";
}
