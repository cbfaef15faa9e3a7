// The window list a compositor script sends the pet, as JSON.
#include <gtest/gtest.h>

#include <string>

#include "platform/window_list_json.h"

TEST(WindowListJson, EachWellFormedEntryInOrderAndNothingForAnotherKindOfText)
{
    const auto windows = parse_window_list_json(R"([
        ["Editor", 58, 89, 600, 437, false, false, true],
        ["Video", 0.4, -0.6, 1920.5, 1080, true, true, false],
        ["Not eight members", 1, 2, 3, 4, false, false],
        ["A string for a number", "1", 2, 3, 4, false, false, false],
        ["Negative width", 1, 2, -3, 4, false, false, false],
        ["Far off", 1e300, 2, 3, 4, false, false, false],
        [7, 1, 2, 3, 4, false, false, false],
        "not an entry",
        ["Ünïcode ✓", -50, 20, 300, 200, false, false, false]
    ])");
    ASSERT_TRUE(windows);
    EXPECT_EQ(*windows,
              (std::vector<CompositorWindow>{
                  {"Editor", {58, 89, 600, 437}, false, false, true},
                  {"Video", {0, 0, 1920, 1080}, true, true, false},
                  {"Ünïcode ✓", {-50, 20, 300, 200}, false, false, false},
              }));
    for (const char* text : {"", "{}", "\"[]\"", "[", "null", "[1, 2"})
        EXPECT_EQ(parse_window_list_json(text), std::nullopt) << text;
    EXPECT_EQ(parse_window_list_json("[]"), std::vector<CompositorWindow>{});
}

TEST(WindowListJson, AListIsCutAtItsMostEntries)
{
    std::string text = "[";
    for (std::size_t i = 0; i < MAX_WINDOW_LIST_ENTRIES + 10; ++i)
        text += std::string(i ? "," : "") + R"(["w", 0, 100, 300, 200, false, false, false])";
    text += "]";
    const auto windows = parse_window_list_json(text);
    ASSERT_TRUE(windows);
    EXPECT_EQ(windows->size(), MAX_WINDOW_LIST_ENTRIES);
}
