#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/mac_sound.h"
#include "platform/sound_queue.h"

namespace {

// A player that holds each sound until the test lets it finish, and records what it played.
struct GatedPlayer {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<SoundRequest> started;
    int allowed = 0; // how many sounds may finish

    void play(SoundRequest r)
    {
        std::unique_lock lock(mutex);
        started.push_back(r);
        changed.notify_all();
        changed.wait(lock, [&] { return static_cast<int>(started.size()) <= allowed; });
    }
    void allow(int n)
    {
        std::lock_guard lock(mutex);
        allowed += n;
        changed.notify_all();
    }
    bool wait_started(std::size_t n)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(5), [&] { return started.size() >= n; });
    }
};

TEST(SoundQueue, HoldsEightBehindThePlayingSoundDropsTheRestAndKeepsOrder)
{
    auto player = std::make_shared<GatedPlayer>();
    SoundQueue queue([player](SoundRequest r) { player->play(r); });

    ASSERT_TRUE(queue.push({100, 1}));
    ASSERT_TRUE(player->wait_started(1)); // the worker has taken it: the queue is empty again
    for (int i = 2; i <= 9; ++i)
        EXPECT_TRUE(queue.push({100 * i, i})) << i;
    EXPECT_FALSE(queue.push({1000, 10})); // a ninth waiting request is dropped

    player->allow(1); // the first ends, the worker takes the second
    ASSERT_TRUE(player->wait_started(2));
    EXPECT_TRUE(queue.push({1100, 11}));
    EXPECT_FALSE(queue.push({1200, 12}));

    player->allow(100);
    ASSERT_TRUE(player->wait_started(10));
    std::lock_guard lock(player->mutex);
    std::vector<SoundRequest> expected;
    for (int i = 1; i <= 9; ++i)
        expected.push_back({100 * i, i});
    expected.push_back({1100, 11});
    EXPECT_EQ(player->started, expected);
}

TEST(SoundQueue, AFailingSoundDoesNotStopTheWorker)
{
    auto player = std::make_shared<GatedPlayer>();
    player->allow(100);
    SoundQueue queue([player](SoundRequest r) {
        if (r.freq == 1)
            throw std::runtime_error("no sound device");
        player->play(r);
    });
    queue.push({1, 10});
    queue.push({660, 25});
    ASSERT_TRUE(player->wait_started(1));
    std::lock_guard lock(player->mutex);
    EXPECT_EQ(player->started.front(), (SoundRequest{660, 25}));
}

TEST(MacSound, PitchThresholds)
{
    const std::pair<int, const char*> table[] = {
        {0, "Bottle"}, {330, "Bottle"}, {399, "Bottle"}, {400, "Pop"},   {523, "Pop"},   {599, "Pop"},
        {600, "Tink"}, {799, "Tink"},   {800, "Morse"},  {880, "Morse"}, {950, "Morse"},
    };
    for (auto [freq, name] : table)
        EXPECT_EQ(mac_sound_for(freq), std::string("/System/Library/Sounds/") + name + ".aiff") << freq;
}

} // namespace
