#include "platform/key_lookup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

TEST(KeyMerge, StoreOverConfig)
{
    struct Case {
        const char* what;
        std::string store, file, expected;
    };
    const Case cases[] = {
        {"both set: the store wins", "from-store", "from-file", "from-store"},
        {"empty store entry counts as absent", "", "from-file", "from-file"},
        {"only the store", "from-store", "", "from-store"},
        {"neither", "", "", ""},
    };
    for (const auto& c : cases) {
        // Each provider on its own, so that one key cannot leak into another's place.
        for (std::string KeySet::*key : {&KeySet::openrouter, &KeySet::gemini, &KeySet::mistral}) {
            KeySet store, file;
            store.*key = c.store;
            file.*key = c.file;
            KeySet merged = merge_keys(store, file);
            EXPECT_EQ(merged.*key, c.expected) << c.what;
            int others_set =
                !merged.openrouter.empty() + !merged.gemini.empty() + !merged.mistral.empty() - !c.expected.empty();
            EXPECT_EQ(others_set, 0) << c.what;
        }
    }
}

namespace {

// A store that answers only after a while, from the lookup's worker thread.
class SlowStore : public CredentialStore {
public:
    explicit SlowStore(std::chrono::milliseconds delay) : delay_(delay) { }
    std::string load_api_key(const std::string& entry) override
    {
        std::this_thread::sleep_for(delay_);
        return entry == "gemini_key" ? "late-gemini" : "";
    }
    bool store_api_key(const std::string&, const std::string&) override { return false; }

private:
    std::chrono::milliseconds delay_;
};

} // namespace

// The lookup's worker hands keys over across threads: in time they are in the result; late, the
// result holds config.json's keys and the store's arrive through the callback, whole.
TEST(KeyLookup, InTimeOrLateTheKeysArriveWhole)
{
    KeySet file;
    file.openrouter = "file-or";
    const KeyLookupResult quick = lookup_keys(std::make_shared<SlowStore>(std::chrono::milliseconds(0)), file, 5.0);
    EXPECT_TRUE(quick.complete);
    EXPECT_EQ(quick.keys.gemini, "late-gemini");
    EXPECT_EQ(quick.keys.openrouter, "file-or");

    std::promise<KeySet> arrived;
    const KeyLookupResult slow = lookup_keys(std::make_shared<SlowStore>(std::chrono::milliseconds(100)), file, 0.01,
                                             [&arrived](const KeySet& late) { arrived.set_value(late); });
    EXPECT_FALSE(slow.complete);
    EXPECT_EQ(slow.keys.gemini, "");
    EXPECT_EQ(slow.keys.openrouter, "file-or");
    auto late = arrived.get_future();
    ASSERT_EQ(late.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    const KeySet keys = late.get();
    EXPECT_EQ(keys.gemini, "late-gemini");
    EXPECT_EQ(keys.openrouter, "file-or");
}

namespace {

// A store that answers only when the test lets it, from the lookup's worker thread.
class HeldStore : public CredentialStore {
public:
    std::string load_api_key(const std::string& entry) override
    {
        answer_.wait();
        return entry == "gemini_key" ? "store-gemini" : entry == "openrouter_key" ? "sk-or-store" : "";
    }
    bool store_api_key(const std::string&, const std::string&) override { return false; }
    void answer() { let_go_.set_value(); }

private:
    std::promise<void> let_go_;
    std::shared_future<void> answer_ = let_go_.get_future().share();
};

} // namespace

// The user sets a key ("Set API key…", or the first run) while the start-up lookup is still out:
// the lookup's late answer fills the other providers and leaves the user's key alone.
TEST(KeyLookup, ALateAnswerKeepsTheKeyTheUserSet)
{
    struct Case {
        const char* what;
        bool typed_before_lookup;
    };
    for (const Case c : {Case{"typed while the lookup runs", false}, Case{"typed before it started", true}}) {
        auto keys = std::make_shared<ApiKeys>();
        KeySet file;
        file.mistral = "file-mistral";
        keys->take_found(file);
        if (c.typed_before_lookup)
            keys->set("gemini_key", "typed-gemini");
        auto store = std::make_shared<HeldStore>();
        std::promise<void> taken;
        const KeyLookupResult started = lookup_keys(store, file, 0.0, [keys, &taken](const KeySet& late) {
            keys->take_found(late);
            taken.set_value();
        });
        ASSERT_FALSE(started.complete) << c.what;
        if (!c.typed_before_lookup)
            keys->set("gemini_key", "typed-gemini");
        store->answer();
        ASSERT_EQ(taken.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready) << c.what;
        const KeySet now = keys->copy();
        EXPECT_EQ(now.gemini, "typed-gemini") << c.what;
        EXPECT_EQ(now.openrouter, "sk-or-store") << c.what;
        EXPECT_EQ(now.mistral, "file-mistral") << c.what;
    }
}
