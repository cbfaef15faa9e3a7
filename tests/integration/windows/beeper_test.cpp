#include <gtest/gtest.h>

#include <chrono>

#include "platform/beeper.h"

namespace {

// Beep blocks for the tone's length; the beeper hands tones to its queue and returns at once.
TEST(WindowsBeeper, QueuesTonesWithoutWaitingForThem)
{
    auto beeper = make_beeper();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 12; ++i)
        beeper->beep(440 + 10 * i, 400); // 4.8 s of tones if played in the caller
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    beeper->beep(10, 100); // a frequency Beep refuses is skipped
}

} // namespace
