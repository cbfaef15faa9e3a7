#include "platform/sound_queue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

struct SoundQueue::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<SoundRequest> waiting;
    Player play;

    // The worker's body: plays the oldest request, waiting while there is none, for ever.
    void work()
    {
        while (true) {
            SoundRequest next;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return !waiting.empty(); });
                next = waiting.front();
                waiting.pop_front();
            }
            try {
                play(next);
            } catch (...) {
                // A sound that cannot be played is skipped.
            }
        }
    }
};

SoundQueue::SoundQueue(Player play) : shared_(std::make_shared<Shared>())
{
    shared_->play = std::move(play);
    // The worker holds the shared state, so it stays valid for the worker's whole life.
    std::thread([shared = shared_] { shared->work(); }).detach();
}

SoundQueue::~SoundQueue() = default;

bool SoundQueue::push(SoundRequest request)
{
    {
        std::lock_guard lock(shared_->mutex);
        if (shared_->waiting.size() >= CAPACITY)
            return false;
        shared_->waiting.push_back(request);
    }
    shared_->wake.notify_one();
    return true;
}
