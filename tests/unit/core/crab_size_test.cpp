#include "core/crab_size.h"

#include "core/json_text.h"

#include <gtest/gtest.h>

TEST(CrabSize, EachSizeMultipliesTheCellsAndOnlyOneToThreeExist)
{
    struct Case {
        int times, cell, width, height;
    } cases[] = {{1, 4, 72, 56}, {2, 8, 144, 112}, {3, 12, 216, 168}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.times);
        const auto size = CrabSize::times(c.times);
        ASSERT_TRUE(size);
        EXPECT_EQ(size->factor(), c.times);
        EXPECT_EQ(size->cell(), c.cell);
        EXPECT_EQ(size->width(), c.width);
        EXPECT_EQ(size->height(), c.height);
        EXPECT_EQ(size->centre_x(100), 100 + c.width / 2.0);
        EXPECT_EQ(size->top_for(1000), 1000 - c.height);
    }
    EXPECT_EQ(CrabSize(), CrabSize::times(1));
    for (long long bad : {0LL, -1LL, 4LL, 1LL << 40})
        EXPECT_FALSE(CrabSize::times(bad)) << bad;
}

TEST(CrabSize, SavedSizeIsReadAndAnythingElseIsTheSmallestWithAReason)
{
    struct Case {
        const char* state;
        int times;
        bool problem;
    } cases[] = {
        {R"({})", 1, false},
        {R"({"size": 1})", 1, false},
        {R"({"size": 2})", 2, false},
        {R"({"size": 3})", 3, false},
        {R"({"size": 0})", 1, true},
        {R"({"size": -2})", 1, true},
        {R"({"size": 4})", 1, true},
        {R"({"size": 18446744073709551615})", 1, true},
        {R"({"size": 2.0})", 1, true},
        {R"({"size": "2"})", 1, true},
        {R"({"size": "large"})", 1, true},
        {R"({"size": true})", 1, true},
        {R"({"size": null})", 1, true},
        {R"({"size": [2]})", 1, true},
        {R"({"size": {"times": 2}})", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        const SavedSize saved = saved_size(parse_object(c.state));
        EXPECT_EQ(saved.size.factor(), c.times);
        EXPECT_EQ(!saved.problem.empty(), c.problem) << saved.problem;
    }
    // The reason names the value, cut short when it is long, and survives ill-formed text.
    nlohmann::ordered_json st;
    st["size"] = std::string(500, 'x');
    EXPECT_LT(saved_size(st).problem.size(), 150u);
    st["size"] = std::string("\xff\xfe");
    EXPECT_NE(saved_size(st).problem.find("\"size\""), std::string::npos);
}
