// The tick's timer keeps running whatever wait a tick asks for: one already over (the tick took
// longer than its period, or the clock stepped forward), one that is no number, one far off.
#include <QApplication>
#include <QTimer>

#include <cmath>
#include <limits>
#include <vector>

#include "core/timer_ms.h"
#include "pet_fixture.h"
#include "pinchlet/tick_timer.h"

TEST(TimerMsTest, EveryWaitIsOneATimerTakes)
{
    constexpr int longest = std::numeric_limits<int>::max();
    const struct {
        double seconds;
        int ms;
    } cases[] = {
        {0.04, 40},        {0.52, 520},     {0.0001, 1},
        {0.0, 0},          {-0.05, 0},      {-1e12, 0},
        {std::nan(""), 0}, {1e12, longest}, {std::numeric_limits<double>::infinity(), longest},
    };
    for (const auto& c : cases)
        EXPECT_EQ(timer_ms(c.seconds), c.ms) << c.seconds << " s";
}

class TickTimerTest : public PetTest { };

TEST_F(TickTimerTest, ALateTickIsFollowedAtOnce)
{
    const std::vector<double> waits = {-0.05, -3600.0, std::nan(""), 0.001, -1e300};
    std::size_t ticks = 0;
    TickTimer timer([&] {
        if (++ticks > waits.size()) {
            QApplication::quit();
            return 1.0;
        }
        return waits[ticks - 1];
    });
    timer.start(0);
    // Only a timer that has stopped for good ever meets this deadline.
    QTimer::singleShot(60000, [] { QApplication::quit(); });
    QApplication::exec();
    EXPECT_EQ(ticks, waits.size() + 1) << "every tick was followed by the next";
}
