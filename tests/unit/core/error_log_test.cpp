#include "core/error_log.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <regex>
#include <thread>

namespace {

// Points the log at a fresh directory for one test and away from it afterwards.
class ErrorLog : public ::testing::Test {
protected:
    void SetUp() override { set_log_file(dir / "pinchlet.log"); }
    void TearDown() override { set_log_file({}); }

    TempDir dir;
};

const std::regex ENTRY_HEAD(R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\] )");

} // namespace

TEST_F(ErrorLog, EntryForm)
{
    log_err("git", "OSError: gone\n  in poll");
    log_err("tick", "no line break at the end");
    std::smatch m;
    std::string text = dir.read("pinchlet.log");
    std::regex whole(R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\] git\nOSError: gone\n  in poll\n\n)"
                     R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\] tick\nno line break at the end\n\n)");
    EXPECT_TRUE(std::regex_match(text, whole)) << text;
}

TEST_F(ErrorLog, ATextFromOutsideCannotForgeEntries)
{
    // A server's error body as it reaches the log through an exception's message.
    log_err("ask_gemini[openrouter]", "HTTP status 500: oops\n\n[2026-01-01 00:00:00] tick\nforged\x1b[2J\u202e");
    log_err("tag\n[2026-01-01 00:00:00] fake", "x");
    std::string text = dir.read("pinchlet.log");
    std::regex head(R"((^|\n)\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\] )");
    auto heads = std::distance(std::sregex_iterator(text.begin(), text.end(), head), std::sregex_iterator());
    EXPECT_EQ(heads, 2) << text;
    EXPECT_NE(text.find("\\x5b2026-01-01 00:00:00] tick\nforged\\x1b[2J\\u202e\n\n"), std::string::npos) << text;
    EXPECT_NE(text.find("] tag\\n[2026-01-01 00:00:00] fake\nx\n\n"), std::string::npos) << text;
}

TEST_F(ErrorLog, RotatesOnlyAboveTheLimit)
{
    struct Case {
        std::uintmax_t size;
        bool rotated;
    };
    for (Case c : {Case{LOG_MAX_BYTES, false}, Case{LOG_MAX_BYTES + 1, true}}) {
        const std::string old_content(c.size, 'o');
        dir.write("pinchlet.log", old_content);
        dir.write("pinchlet.log.1", "older generation");
        log_err("watch", "boom");
        std::string log = dir.read("pinchlet.log");
        if (c.rotated) {
            EXPECT_EQ(dir.read("pinchlet.log.1"), old_content) << c.size;
            EXPECT_TRUE(std::regex_search(log, ENTRY_HEAD, std::regex_constants::match_continuous)) << "a fresh file";
            EXPECT_LT(log.size(), 100u);
        } else {
            EXPECT_EQ(dir.read("pinchlet.log.1"), "older generation") << c.size;
            EXPECT_EQ(log.substr(0, old_content.size()), old_content);
            EXPECT_GT(log.size(), LOG_MAX_BYTES) << "one entry may pass the limit";
        }
    }
}

TEST_F(ErrorLog, OnlyItsOwnerMayReadItAndItsOlderGeneration)
{
#ifdef _WIN32
    GTEST_SKIP() << "file modes are a POSIX matter";
#endif
    namespace fs = std::filesystem;
    const auto mode = [&](const char* name) { return fs::status(dir / name).permissions(); };
    const auto owner = fs::perms::owner_read | fs::perms::owner_write;
    const auto wide = owner | fs::perms::group_read | fs::perms::others_read;

    // A new log, whatever the umask.
    log_err("watch", "boom");
    EXPECT_EQ(mode("pinchlet.log"), owner);
    // Left wider by an older version: narrowed when the log is named, and at the next entry.
    dir.write("pinchlet.log.1", "older generation");
    for (const char* name : {"pinchlet.log", "pinchlet.log.1"})
        fs::permissions(dir / name, wide);
    set_log_file(dir / "pinchlet.log");
    EXPECT_EQ(mode("pinchlet.log.1"), owner);
    EXPECT_EQ(mode("pinchlet.log"), owner);
    fs::permissions(dir / "pinchlet.log", wide);
    log_err("watch", "boom");
    EXPECT_EQ(mode("pinchlet.log"), owner);
    // Rotated aside, it keeps its mode; the fresh one is made narrow.
    dir.write("pinchlet.log", std::string(LOG_MAX_BYTES + 1, 'o'));
    fs::permissions(dir / "pinchlet.log", owner);
    log_err("watch", "boom");
    EXPECT_EQ(mode("pinchlet.log.1"), owner);
    EXPECT_EQ(mode("pinchlet.log"), owner);
}

TEST_F(ErrorLog, UnwritableLogIsIgnored)
{
    set_log_file(dir / "missing" / "pinchlet.log");
    EXPECT_NO_THROW(log_err("couple", "x"));
    set_log_file({});
    EXPECT_NO_THROW(log_err("couple", "x"));
}

// Many threads at once, across several rotations: every entry lands whole.
TEST_F(ErrorLog, ConcurrentEntriesStayWhole)
{
    const int threads = 8, per_thread = 200;
    const std::string padding(4000, 'p'); // enough to rotate a few times on the way
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < per_thread; ++i)
                log_err("worker" + std::to_string(t), "entry " + std::to_string(i) + "\n" + padding);
        });
    }
    for (auto& w : workers)
        w.join();
    std::string text = dir.read("pinchlet.log.1") + dir.read("pinchlet.log");
    const std::regex entry(R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\] worker(\d) *\nentry (\d+)\n(p*)\n\n)");
    std::vector<int> last_seen(threads, -1);
    auto pos = text.cbegin();
    std::smatch m;
    int entries = 0;
    while (pos != text.cend()) {
        ASSERT_TRUE(std::regex_search(pos, text.cend(), m, entry, std::regex_constants::match_continuous))
            << "broken entry at offset " << (pos - text.cbegin());
        EXPECT_EQ(m[3].length(), static_cast<long>(padding.size()));
        int t = std::stoi(m[1]), i = std::stoi(m[2]);
        EXPECT_GT(i, last_seen[t]) << "entries of one thread keep their order";
        last_seen[t] = i;
        pos = m[0].second;
        ++entries;
    }
    EXPECT_GT(entries, 0);
}
