// A config.json or state.json that could not be read is never saved over: the first save moves it
// aside to "<name>.bad" and says so in the log. One that is a link is saved through it; one that
// cannot be saved at all is logged once.
#include "core/config.h"
#include "core/error_log.h"
#include "core/json_file.h"
#include "core/json_text.h"
#include "core/saved_state.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>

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
        {"a NUL and more after the object", std::string("{\"commits\": 7}\0{\"my_notes\": \"important\"}", 40)},
        {"a NUL after the object", std::string("{\"commits\": 7}\n\0", 16)},
        {"text after the object", "{\"commits\": 7} {\"my_notes\": \"important\"}"},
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

std::vector<std::string> names_in(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(UnreadableFile, AFileThatIsALinkIsSavedThroughItAndTheLinkStays)
{
    struct Case {
        const char* what;
        std::string link_to; // from <dir>/state.json
        std::string before;  // the content of dotfiles/state.json, nothing when absent
        bool chained;        // through a second link, dotfiles/current
    } cases[] = {
        {"a relative link", "dotfiles/state.json", R"({"commits": 7, "mine": 1})", false},
        {"an absolute link", (dir / "dotfiles" / "state.json").string(), R"({"commits": 7, "mine": 1})", false},
        {"a link to a link", "dotfiles/current", R"({"commits": 7, "mine": 1})", true},
        {"a link to a file not there yet", "dotfiles/state.json", "", false},
        {"a link to unreadable content", "dotfiles/state.json", R"({"commits": 7,})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir / "dotfiles");
        fs::remove(dir / "state.json");
        fs::create_directories(dir / "dotfiles");
        if (!c.before.empty())
            dir.write("dotfiles/state.json", c.before);
        if (c.chained)
            fs::create_symlink("state.json", dir / "dotfiles" / "current");
        fs::create_symlink(c.link_to, dir / "state.json");

        Json st = load_state(dir / "state.json");
        save_state(st, false, true, true, dir / "state.json");

        ASSERT_TRUE(fs::is_symlink(dir / "state.json"));
        EXPECT_EQ(fs::read_symlink(dir / "state.json"), c.link_to);
        const bool kept = c.before.find(",}") == std::string::npos && !c.before.empty();
        EXPECT_EQ(dir.read("dotfiles/state.json"),
                  kept ? R"({"commits": 7, "mine": 1, "sounds": false, "brain": true, "gravity": true})"
                       : R"({"sounds": false, "brain": true, "gravity": true})");
        EXPECT_EQ(mode_of(dir / "dotfiles" / "state.json"), 0600u);
        std::vector<std::string> beside_target = {"state.json"};
        if (c.chained)
            beside_target.insert(beside_target.begin(), "current");
        const bool moved_aside = !kept && !c.before.empty();
        if (moved_aside)
            beside_target.push_back("state.json.bad"); // beside the file it was
        EXPECT_EQ(names_in(dir / "dotfiles"), beside_target) << "no temporary file is left";
        EXPECT_EQ(dir.read("dotfiles/state.json.bad"), moved_aside ? c.before : "");
    }
    fs::remove(dir / "pinchlet.log");
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"dotfiles", "state.json"}));
}

TEST_F(UnreadableFile, AConfigFileThatIsALinkIsUpdatedThroughIt)
{
    fs::create_directories(dir / "dotfiles");
    dir.write("dotfiles/config.json", R"({"gemini_key": "hand written"})");
    fs::create_symlink("dotfiles/config.json", dir / "config.json");
    ASSERT_TRUE(update_json_file(dir / "config.json", parse_object(R"({"name": "Ann"})"), JsonForm::pretty, "config"));
    EXPECT_TRUE(fs::is_symlink(dir / "config.json"));
    EXPECT_EQ(dir.read("dotfiles/config.json"), "{\n \"gemini_key\": \"hand written\",\n \"name\": \"Ann\"\n}");
    EXPECT_EQ(load_config(dir / "config.json").user_name, "Ann");
}

std::size_t entries_tagged(const std::string& log, const std::string& tag)
{
    std::size_t n = 0;
    for (std::size_t at = log.find("] " + tag + "\n"); at != std::string::npos;
         at = log.find("] " + tag + "\n", at + 1))
        ++n;
    return n;
}

TEST_F(UnreadableFile, AStateThatCannotBeSavedIsLoggedOnceNotAtEverySave)
{
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* said; // in the entry
    } cases[] = {
        {"a directory", [](const fs::path& p) { fs::create_directories(p / "inside"); }, "a directory"},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "a FIFO"},
        {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }, "a device"},
        {"a link to itself", [](const fs::path& p) { fs::create_symlink("state.json", p); }, "state.json"},
    };
    std::size_t logged = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir d;
        const auto file = d / "state.json";
        c.make(file);
        Json st = load_state(file);
        for (int i = 0; i < 3; ++i)
            save_state(st, true, i == 1, true, file);
        const std::string log = dir.read("pinchlet.log");
        EXPECT_EQ(entries_tagged(log, "state"), ++logged) << log;
        EXPECT_NE(log.rfind(c.said), std::string::npos) << log;
        EXPECT_EQ(names_in(d.path()), std::vector<std::string>{"state.json"}) << "nothing moved or left beside it";
    }
}

} // namespace
