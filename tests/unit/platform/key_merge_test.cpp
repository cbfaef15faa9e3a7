#include "platform/key_lookup.h"

#include <gtest/gtest.h>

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
