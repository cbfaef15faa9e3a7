#include "platform/key_lookup.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Everything the worker touches; it keeps this alive itself, so the caller may be long gone.
struct Lookup {
    std::shared_ptr<CredentialStore> store;
    KeySet file_keys;
    std::function<void(const KeySet&)> on_late;
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    bool caller_gone = false;
    KeySet merged;
};

void run_lookup(const std::shared_ptr<Lookup>& lookup)
{
    KeySet found;
    try {
        found = load_store_keys(*lookup->store);
    } catch (...) {
        // An unreachable store holds nothing: config.json's keys stand.
    }
    bool late;
    {
        std::lock_guard lock(lookup->mutex);
        lookup->merged = merge_keys(found, lookup->file_keys);
        lookup->done = true;
        late = lookup->caller_gone;
    }
    lookup->answered.notify_all();
    if (late && lookup->on_late) {
        try {
            lookup->on_late(lookup->merged);
        } catch (...) {
            // Nobody is left to tell on this thread.
        }
    }
}

} // namespace

KeySet merge_keys(const KeySet& store, const KeySet& file)
{
    KeySet merged;
    for (std::string KeySet::*key : {&KeySet::openrouter, &KeySet::gemini, &KeySet::mistral})
        merged.*key = (store.*key).empty() ? file.*key : store.*key;
    return merged;
}

KeySet load_store_keys(CredentialStore& store)
{
    KeySet keys;
    for (const char* entry : KEY_ENTRIES)
        *keys.by_name(entry) = store.load_api_key(entry);
    return keys;
}

KeyLookupResult lookup_keys(std::shared_ptr<CredentialStore> store, const KeySet& file_keys, double soft_deadline_s,
                            std::function<void(const KeySet&)> on_late)
{
    if (!store)
        return {file_keys, true};
    auto lookup = std::make_shared<Lookup>();
    lookup->store = std::move(store);
    lookup->file_keys = file_keys;
    lookup->on_late = std::move(on_late);
    try {
        std::thread([lookup] { run_lookup(lookup); }).detach();
    } catch (const std::system_error&) {
        return {file_keys, true}; // no thread to be had: start without the store
    }
    std::unique_lock lock(lookup->mutex);
    auto deadline = std::chrono::duration<double>(soft_deadline_s);
    if (lookup->answered.wait_for(lock, deadline, [&] { return lookup->done; }))
        return {lookup->merged, true};
    lookup->caller_gone = true;
    return {file_keys, false};
}
