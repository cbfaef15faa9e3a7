#include "core/saved_state.h"

#include "core/config.h"
#include "core/json_text.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

using Json = nlohmann::ordered_json;

TEST(SavedState, LineFormIsByteExact)
{
    TempDir dir;
    Json st = Json::object();
    st["commits"] = 26;
    st["update_snooze"] = 1765800000.5;
    save_state(st, true, false, true, dir / "state.json");
    EXPECT_EQ(dir.read("state.json"),
              R"({"commits": 26, "update_snooze": 1765800000.5, "sounds": true, "brain": false, "gravity": true})");
}

TEST(SavedState, UnknownMembersSurviveInTheirOrder)
{
    TempDir dir;
    auto file = dir.write("state.json", R"({"zz": {"a": [1, "\u00e9"]}, "brain": true, "x": null, "commits": 3})");
    Json st = load_state(file);
    save_state(st, false, false, false, file);
    EXPECT_EQ(
        dir.read("state.json"),
        R"({"zz": {"a": [1, "\u00e9"]}, "brain": false, "x": null, "commits": 3, "sounds": false, "gravity": false})");
}

TEST(SavedState, TypedReadersTreatWrongTypesAsAbsent)
{
    Json st = parse_object(R"({"sounds": "yes", "brain": 0, "gravity": false, "commits": 2.0, "update_snooze": "soon",
        "n": 12, "r": 12, "big": 18446744073709551615, "neg": -4})");
    EXPECT_TRUE(state_flag(st, "sounds", true));
    EXPECT_TRUE(state_flag(st, "brain", true));
    EXPECT_FALSE(state_flag(st, "gravity", true));
    EXPECT_TRUE(state_flag(st, "missing", true));
    EXPECT_EQ(state_int(st, "commits", 0), 0);
    EXPECT_EQ(state_int(st, "n", 0), 12);
    EXPECT_EQ(state_int(st, "neg", 0), -4);
    EXPECT_EQ(state_int(st, "big", 0), 0);
    EXPECT_EQ(state_real(st, "update_snooze", 0.0), 0.0);
    EXPECT_EQ(state_real(st, "r", 0.0), 12.0);
    EXPECT_EQ(state_real(st, "sounds", 0.5), 0.5);
}

TEST(SavedState, WrongTypesAreWrittenBackUnchangedExceptTheFlags)
{
    TempDir dir;
    auto file = dir.write("state.json", R"({"sounds": "yes", "commits": "many", "update_snooze": [1]})");
    Json st = load_state(file);
    save_state(st, true, true, false, file);
    EXPECT_EQ(dir.read("state.json"),
              R"({"sounds": true, "commits": "many", "update_snooze": [1], "brain": true, "gravity": false})");
}

TEST(SavedState, AFailedWriteIsIgnoredAndKeepsTheValues)
{
    TempDir dir;
    Json st = parse_object(R"({"commits": 5})");
    EXPECT_NO_THROW(save_state(st, false, true, true, dir / "missing" / "state.json"));
    EXPECT_EQ(st, parse_object(R"({"commits": 5, "sounds": false, "brain": true, "gravity": true})"));
    save_state(st, false, true, true, dir / "state.json");
    EXPECT_EQ(load_state(dir / "state.json"), st);
}

// Both files: what cannot be read gives empty settings, nothing is thrown, and the next save keeps
// every member that could be read.
TEST(SavedState, BadFilesGiveEmptySettings)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"not UTF-8", "{\"name\": \"Zo\xeb\", \"commits\": 3}"},
        {"not JSON", "sounds=false"},
        {"array", "[{\"commits\": 3}]"},
        {"number", "42"},
        {"string", "\"text\""},
        {"10 MB of garbage", std::string(10 * 1024 * 1024, '\x9c')},
    };
    for (const auto& c : cases) {
        TempDir dir;
        auto state_file = dir.write("state.json", c.bytes);
        auto config_file = dir.write("config.json", c.bytes);
        Json st;
        Config config;
        ASSERT_NO_THROW(st = load_state(state_file)) << c.what;
        ASSERT_NO_THROW(config = load_config(config_file)) << c.what;
        EXPECT_TRUE(st.is_object() && st.empty()) << c.what;
        EXPECT_TRUE(config.doc.is_object() && config.doc.empty()) << c.what;
        EXPECT_EQ(config.user_name, "") << c.what;
        EXPECT_EQ(config.mistral_model, MISTRAL_MODEL_DEFAULT) << c.what;
        save_state(st, true, false, true, state_file);
        EXPECT_EQ(dir.read("state.json"), R"({"sounds": true, "brain": false, "gravity": true})") << c.what;
    }
}

TEST(SavedState, MissingFileIsEmpty)
{
    TempDir dir;
    EXPECT_EQ(load_state(dir / "state.json"), Json::object());
}
