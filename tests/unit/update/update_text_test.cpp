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
