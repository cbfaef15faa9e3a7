#include <gtest/gtest.h>

#include <cmath>

#include "platform/desktop_parsing.h"
#include "core/utf8_text.h"

namespace {

struct WmctrlCase {
    const char* line;
    std::optional<Platform> expected;
};

class WmctrlLine : public testing::TestWithParam<WmctrlCase> { };

TEST_P(WmctrlLine, GivesTheWindowTopOrNothing)
{
    EXPECT_EQ(parse_wmctrl_line(GetParam().line), GetParam().expected) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, WmctrlLine,
    testing::Values(WmctrlCase{"0x01 0 100 200 640 480 host Editor", Platform{108, 732, 200}},
                    WmctrlCase{"0x01  0   100  200   640  480  host   Two  words  title", Platform{108, 732, 200}},
                    WmctrlCase{"0x01 0 100 200 640 480 host", Platform{108, 732, 200}}, // no title
                    WmctrlCase{"0x01 0 100 200 640", std::nullopt},                     // five fields
                    WmctrlCase{"0x01 0 100 200 wide 480 host Editor", std::nullopt},
                    WmctrlCase{"0x01 0 100 2.5 640 480 host Editor", std::nullopt},
                    WmctrlCase{"0x01 -1 -40 200 640 480 host Panel", Platform{-32, 592, 200}},
                    WmctrlCase{"0x01 0 100 200 640 480 host Settings", std::nullopt},
                    WmctrlCase{"0x01 0 100 200 640 480 host my SETTINGS.json - Editor", std::nullopt},
                    WmctrlCase{"0x01 0 100 200 640 480 host pinchlet-pet", std::nullopt},
                    WmctrlCase{"0x01 0 10 5 150 80 host Tiny", Platform{18, 152, 5}},
                    WmctrlCase{"0x01 0 10 5 149 80 host Tiny", std::nullopt},
                    WmctrlCase{"0x01 0 10 5 150 79 host Tiny", std::nullopt},
                    WmctrlCase{"0x01 0 10 4 150 80 host Tiny", std::nullopt},
                    WmctrlCase{"0x01 0 10 5 99999999999999999999 80 host Huge", std::nullopt}));

TEST(Wmctrl, KeepsTheOrderOfTheListAndSkipsBadLines)
{
    std::string output = "0x1 0 0 100 300 200 h A\n"
                         "garbage\n"
                         "\n"
                         "0x2 0 500 600 300 200 h B";
    EXPECT_EQ(parse_wmctrl(output), (std::vector<Platform>{{8, 292, 100}, {508, 792, 600}}));
}

TEST(ExcludeTitles, MatchesEveryWordInAnyCase)
{
    for (std::string_view word : EXCLUDE_TITLES) {
        std::string shouting(word);
        for (char& c : shouting)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_TRUE(title_excluded("x " + shouting + " y")) << word;
    }
    EXPECT_FALSE(title_excluded("Terminal — Grüße"));
    EXPECT_FALSE(title_excluded(""));
}

TEST(IdleOutput, XprintidleMillisecondsAndIoregNanoseconds)
{
    EXPECT_DOUBLE_EQ(parse_xprintidle("2500"), 2.5);
    EXPECT_DOUBLE_EQ(parse_xprintidle(" 42 "), 0.042);
    for (const char* bad : {"", "abc", "12ms", "1.5", "+-3"})
        EXPECT_DOUBLE_EQ(parse_xprintidle(bad), 0.0) << bad;

    EXPECT_DOUBLE_EQ(parse_ioreg_idle("+-o IOHIDSystem\n    | \"HIDIdleTime\" = 2500000000\n"), 2.5);
    // Only the first line with the key counts, and only the text after its last "=".
    EXPECT_DOUBLE_EQ(parse_ioreg_idle("\"HIDIdleTime\" = x = 7000000000\n\"HIDIdleTime\" = 1"), 7.0);
    EXPECT_DOUBLE_EQ(parse_ioreg_idle("\"HIDIdleTime\" = <data>\n\"HIDIdleTime\" = 1000000000"), 0.0);
    EXPECT_DOUBLE_EQ(parse_ioreg_idle("\"HIDIdleTime\"\n"), 0.0);
    EXPECT_DOUBLE_EQ(parse_ioreg_idle("\"Other\" = 5\n"), 0.0);
}

TEST(PointerCoordinate, TruncatesTowardZeroAndRefusesNonsense)
{
    EXPECT_EQ(pointer_coordinate(12.9), 12);
    EXPECT_EQ(pointer_coordinate(-12.9), -12);
    EXPECT_EQ(pointer_coordinate(std::nan("")), std::nullopt);
    EXPECT_EQ(pointer_coordinate(1e300), std::nullopt);
}

TEST(Utf8, RepairReplacesOnlyIllFormedBytes)
{
    EXPECT_EQ(repair_utf8("Grüße – 日本 🦀"), "Grüße – 日本 🦀");
    EXPECT_EQ(repair_utf8("a\xFF"
                          "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(repair_utf8("cut \xE6\x97"), "cut \xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(repair_utf8("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");                 // overlong '/'
    EXPECT_EQ(repair_utf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"); // surrogate
    EXPECT_FALSE(is_valid_utf8("\xF4\x90\x80\x80"));                                // past U+10FFFF
    EXPECT_TRUE(is_valid_utf8("\xF4\x8F\xBF\xBF"));
}

} // namespace
