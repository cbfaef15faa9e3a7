#include "update/update_dialog.h"

#include <gtest/gtest.h>

TEST(UpdateText, VersionsAndNotes)
{
    const std::string head = "A new version of Pinchlet is here! 🦀\n\nYou have v1.6   ·   latest is v";
    const struct {
        const char* doc;
        std::string text;
    } cases[] = {
        {R"({"version": "1.7"})", head + "1.7"},
        {R"({"version": 1.10, "notes": " \n\t "})", head + "1.1"},
        {R"({"version": "1.7", "notes": "  Sharper claws\nand <b>bold</b>  "})",
         head + "1.7\n\nWhat's new:\nSharper claws\nand <b>bold</b>"},
        {R"({"version": "1.7", "notes": 42})", head + "1.7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(update_text(nlohmann::ordered_json::parse(c.doc)), c.text) << c.doc;
}

// The version document comes from a server: what it holds is shown cleaned, as every text from
// outside, and bounded, so that no direction override turns the dialog's own words around, no
// control character shows as a box, and no version or notes make a window taller than a screen.
TEST(UpdateText, OutsideTextIsCleanedAndBounded)
{
    const std::string RLO = "\u202e";
    const auto doc = [](const nlohmann::ordered_json& version, const std::string& notes) {
        return nlohmann::ordered_json{{"version", version}, {"notes", notes}};
    };
    EXPECT_EQ(shown_version(doc("1.7" + RLO + "beta", "")), "1.7beta");
    EXPECT_EQ(shown_version(doc("1.7\n\x01\tbeta", "")), "1.7  beta");
    EXPECT_EQ(shown_notes(doc("1.7", RLO + "Sharper\x07 claws\r\n\x1b[31mred")), "Sharper claws\n[31mred");
    EXPECT_EQ(shown_version(doc(std::string(5000, '9'), "")), std::string(31, '9') + "…");

    std::string many_lines;
    for (int i = 1; i <= 400; ++i)
        many_lines += "line " + std::to_string(i) + "\n";
    EXPECT_EQ(shown_notes(doc("1.7", many_lines)),
              "line 1\nline 2\nline 3\nline 4\nline 5\nline 6\nline 7\nline 8\n"
              "line 9\nline 10…");
    const std::string long_notes = shown_notes(doc("1.7", std::string(20000, 'a')));
    EXPECT_EQ(long_notes, std::string(499, 'a') + "…");

    const std::string text = update_text(doc(RLO + std::string(5000, '9'), RLO + "gnirts"));
    EXPECT_EQ(text.find(RLO), std::string::npos);
    EXPECT_LT(text.size(), 200u);
}
