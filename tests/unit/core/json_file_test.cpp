// The safe save that later config.json rewrites (first-run setup) use.
#include "core/error_log.h"
#include "core/json_file.h"
#include "core/json_text.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace {

class JsonFile : public ::testing::Test {
protected:
    void SetUp() override { set_log_file(dir / "pinchlet.log"); }
    void TearDown() override { set_log_file({}); }

    TempDir dir;
};

TEST_F(JsonFile, UpdateKeepsMembersItDoesNotKnowIncludingLaterOnes)
{
    auto file = dir.write("config.json", R"({"gemini_key": "hand written", "zeta": [1]})");
    ASSERT_TRUE(update_json_file(file, parse_object(R"({"name": "Ann"})"), JsonForm::pretty, "config"));
    dir.write("config.json",
              dir.read("config.json").substr(0, dir.read("config.json").size() - 2) + ",\n \"added_later\": true\n}");
    ASSERT_TRUE(update_json_file(file, parse_object(R"({"name": "Bob"})"), JsonForm::pretty, "config"));
    EXPECT_EQ(dir.read("config.json"), R"({
 "gemini_key": "hand written",
 "zeta": [
  1
 ],
 "name": "Bob",
 "added_later": true
})");
    dir.write("config.json", R"({"gemini_key": "k",})");
    ASSERT_TRUE(update_json_file(file, parse_object(R"({"name": "Cy"})"), JsonForm::pretty, "config"));
    EXPECT_EQ(dir.read("config.json.bad"), R"({"gemini_key": "k",})");
    EXPECT_EQ(dir.read("config.json"), "{\n \"name\": \"Cy\"\n}");
}

TEST(JsonFileSize, TheLimitIsOneMebibyte)
{
    EXPECT_EQ(JSON_FILE_MAX_BYTES, 1048576u);
}

} // namespace
