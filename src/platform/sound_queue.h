#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "platform/beeper.h"

// A request for one short sound: frequency in Hz, duration in ms.
struct SoundRequest {
    int freq = 0;
    int dur = 0;
    bool operator==(const SoundRequest&) const = default;
};

// The beepers' queue: callers drop requests in and return at once; one long-lived detached
// worker plays them one after another, in order, through the function it was given. At most
// CAPACITY requests wait (the one playing has left the queue); further ones are dropped, so a
// burst never builds into a long tail of late sounds. The worker outlives the queue object and
// never keeps the process from ending.
class SoundQueue {
public:
    static constexpr std::size_t CAPACITY = 8;
    using Player = std::function<void(SoundRequest)>;

    // Starts the worker. Failures (exceptions) of `play` are ignored.
    explicit SoundQueue(Player play);
    ~SoundQueue();
    SoundQueue(const SoundQueue&) = delete;
    SoundQueue& operator=(const SoundQueue&) = delete;

    // Queues a request without waiting; false when CAPACITY requests already wait.
    bool push(SoundRequest request);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

// A beeper that hands every request to a SoundQueue: the form the systems that make sounds use.
class QueuedBeeper : public Beeper {
public:
    explicit QueuedBeeper(SoundQueue::Player play) : queue_(std::move(play)) { }
    void beep(int freq, int dur) override { queue_.push({freq, dur}); }

private:
    SoundQueue queue_;
};
