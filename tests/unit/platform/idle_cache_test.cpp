#include <gtest/gtest.h>

#include "fake_clock.h"
#include "fake_desktop.h"
#include "platform/idle_cache.h"

namespace {

TEST(IdleCache, MeasuresAtMostOncePerSecondAndFirstCallAlways)
{
    FakeDesktop desktop;
    FakeClock clock(0.0); // even at time 0 the first read measures
    IdleCache cache(desktop, clock);

    desktop.idle = 7.0;
    EXPECT_DOUBLE_EQ(cache.idle_seconds_cached(), 7.0);
    EXPECT_EQ(desktop.idle_reads, 1);

    desktop.idle = 8.0;
    clock.advance(0.5);
    EXPECT_DOUBLE_EQ(cache.idle_seconds_cached(), 7.0);
    clock.advance(0.5); // exactly 1.0 s: still the cached value
    EXPECT_DOUBLE_EQ(cache.idle_seconds_cached(), 7.0);
    EXPECT_EQ(desktop.idle_reads, 1);

    clock.advance(0.001);
    EXPECT_DOUBLE_EQ(cache.idle_seconds_cached(), 8.0);
    EXPECT_EQ(desktop.idle_reads, 2);
}

TEST(IdleCache, HonoursAShorterMaxAge)
{
    FakeDesktop desktop;
    FakeClock clock;
    IdleCache cache(desktop, clock);
    cache.idle_seconds_cached(0.2);
    clock.advance(0.3);
    cache.idle_seconds_cached(0.2);
    EXPECT_EQ(desktop.idle_reads, 2);
}

} // namespace
