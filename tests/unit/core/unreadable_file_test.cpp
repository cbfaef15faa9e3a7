// A config.json or state.json that could not be read is never saved over: the first save moves it
// aside to "<name>.bad" and says so in the log.
#include "core/config.h"
#include "core/error_log.h"
#include "core/json_text.h"
#include "core/saved_state.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr std::size_t JSON_FILE_MAX_BYTES = 1 << 20; // what the issue asks for

unsigned mode_of(const fs::path& p)
{
    struct stat info;
    return lstat(p.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class UnreadableFile : public ::testing::Test {
protected:
    void SetUp() override { set_log_file(dir / "pinchlet.log"); }
    void TearDown() override { set_log_file({}); }

    TempDir dir;
};

struct Bad {
    const char* what;
    std::string bytes;
};

std::vector<Bad> bad_contents()
{
    return {
        {"trailing comma", R"({"gemini_key": "g", "watch_repos": ["/src/a"], "commits": 30,})"},
        {"not UTF-8", "{\"name\": \"Zo\xeb\", \"commits\": 3}"},
        {"top level not an object", R"([{"commits": 3}])"},
        {"nested too deep", std::string(JSON_MAX_DEPTH + 1, '[') + std::string(JSON_MAX_DEPTH + 1, ']')},
        {"larger than 1 MiB", R"({"commits": 3, "pad": ")" + std::string(JSON_FILE_MAX_BYTES, 'x') + "\"}"},
    };
}

TEST_F(UnreadableFile, TheFirstSaveMovesStateAsideAndSaysSo)
{
    for (const Bad& bad : bad_contents()) {
        TempDir d;
        auto file = d.write("state.json", bad.bytes);
        Json st = load_state(file);
        EXPECT_EQ(st, Json::object()) << bad.what;
        save_state(st, true, false, true, file);
        EXPECT_EQ(d.read("state.json.bad"), bad.bytes) << bad.what << ": the old content is kept whole";
        EXPECT_EQ(d.read("state.json"), R"({"sounds": true, "brain": false, "gravity": true})") << bad.what;
        EXPECT_EQ(mode_of(file), 0600u) << bad.what;
        save_state(st, true, true, true, file); // the file is readable now: nothing more is moved
        EXPECT_FALSE(fs::exists(d / "state.json.bad.1")) << bad.what;
    }
    std::string log = dir.read("pinchlet.log");
    EXPECT_NE(log.find("state.json.bad"), std::string::npos) << log;
    EXPECT_NE(log.find("larger than"), std::string::npos) << log;
}

TEST_F(UnreadableFile, TheFirstSaveMovesConfigAsideReportsSuccessOnlyWhenBothWork)
{
    for (const Bad& bad : bad_contents()) {
        TempDir d;
        auto file = d.write("config.json", bad.bytes);
        Config c = load_config(file);
        EXPECT_TRUE(c.doc.empty()) << bad.what;
        c.doc["name"] = "Ann";
        ASSERT_TRUE(save_config(c.doc, file)) << bad.what;
        EXPECT_EQ(d.read("config.json.bad"), bad.bytes) << bad.what;
        EXPECT_EQ(load_config(file).user_name, "Ann") << bad.what;
        EXPECT_EQ(mode_of(file), 0600u) << bad.what;
    }
    EXPECT_NE(dir.read("pinchlet.log").find("config.json.bad"), std::string::npos);
}

TEST_F(UnreadableFile, AsideNamesAreNumberedAndNeverReplaced)
{
    auto file = dir.write("state.json", "{,}");
    dir.write("state.json.bad", "first");
    dir.write("state.json.bad.1", "second");
    Json st = load_state(file);
    save_state(st, true, true, true, file);
    EXPECT_EQ(dir.read("state.json.bad"), "first");
    EXPECT_EQ(dir.read("state.json.bad.1"), "second");
    EXPECT_EQ(dir.read("state.json.bad.2"), "{,}");
}

TEST_F(UnreadableFile, SomethingThatIsNotAFileIsNeitherMovedNorWrittenOver)
{
    fs::create_directories(dir / "config.json" / "inside");
    EXPECT_FALSE(save_config(parse_object(R"({"name": "Ann"})"), dir / "config.json"));
    EXPECT_TRUE(fs::is_directory(dir / "config.json" / "inside"));
    EXPECT_FALSE(fs::exists(dir / "config.json.bad"));
}

TEST_F(UnreadableFile, GoodAndEmptyFilesAreNotMovedAndAFileOfExactlyTheLimitLoads)
{
    std::string exact = R"({"commits": 3, "pad": ")";
    exact += std::string(JSON_FILE_MAX_BYTES - exact.size() - 2, 'x') + "\"}";
    ASSERT_EQ(exact.size(), JSON_FILE_MAX_BYTES);
    auto file = dir.write("state.json", exact);
    Json st = load_state(file);
    EXPECT_EQ(state_int(st, "commits", 0), 3);
    dir.write("config.json", "");
    ASSERT_TRUE(save_config(Json::object(), dir / "config.json"));
    save_state(st, true, true, true, file);
    EXPECT_FALSE(fs::exists(dir / "state.json.bad"));
    EXPECT_FALSE(fs::exists(dir / "config.json.bad"));
}

TEST_F(UnreadableFile, NewFilesAreOwnerOnlyWhateverTheOldMode)
{
    auto file = dir.write("config.json", R"({"name": "Ann"})");
    fs::permissions(file, static_cast<fs::perms>(0644));
    ASSERT_TRUE(save_config(parse_object(R"({"name": "Bob"})"), file));
    EXPECT_EQ(mode_of(file), 0600u);
    Json st = Json::object();
    save_state(st, true, true, true, dir / "state.json");
    EXPECT_EQ(mode_of(dir / "state.json"), 0600u);
}

TEST_F(UnreadableFile, AHugeFileIsNotLoaded)
{
    auto file = dir / "state.json";
    dir.write("state.json", "{\"commits\": 3}");
    fs::resize_file(file, 100u << 20); // 100 MB, mostly zero bytes
    EXPECT_EQ(load_state(file), Json::object());
    Json st = Json::object();
    save_state(st, true, true, true, file);
    EXPECT_EQ(fs::file_size(dir / "state.json.bad"), 100u << 20);
}

} // namespace
