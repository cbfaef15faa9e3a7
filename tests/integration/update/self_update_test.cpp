#include "core/error_log.h"
#include "fake_site.h"
#include "scoped_env.h"
#include "platform/code_signature.h"
#include "temp_dir.h"
#include "update/self_update.h"
#include "update/windows_swap.h"
#include "update/swap_script.h"
#include "zip_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t MIN_EXE = 1000000;

// Rewrites the uncompressed size a ZIP archive claims for its first member, in the local header
// and in the central directory, to a smaller, harmless-looking one.
std::string lie_about_size(std::string zip, std::uint32_t claimed)
{
    auto patch = [&](const char* signature, std::size_t offset) {
        const auto at = zip.find(signature);
        ASSERT_NE(at, std::string::npos);
        std::memcpy(zip.data() + at + offset, &claimed, 4); // little-endian, as ZIP is
    };
    patch("PK\x03\x04", 22);
    patch("PK\x01\x02", 24);
    return zip;
}

// The file's bytes, read through a stream closed again at once (Windows removes no open file).
std::string bytes_of(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The update's private folders go to a temporary directory of the test's own.
class SelfUpdateFixture : public ::testing::Test {
protected:
    SelfUpdateFixture()
    {
        set_log_file(logs / "pinchlet.log");
        settings.site_url = "https://pinchlet.example";
        settings.prepare_swap = prepare_windows_swap;
        settings.own_exe = installed / "Pinchlet.exe";
        settings.check_signature = [this](const fs::path& exe, const fs::path& own_exe) {
            checked.push_back(exe);
            EXPECT_EQ(own_exe, settings.own_exe);
            return signature_answer;
        };
        settings.limits.max_exe_bytes = 2 * MIN_EXE;
        settings.limits.max_zip_bytes = MIN_EXE / 2;
        settings.limits.timeout_s = 10;
    }
    ~SelfUpdateFixture() override { set_log_file({}); }

    std::string serve(const std::string& body, int status = 200)
    {
        site.answer("/update.zip", {status, body});
        return site.url() + "/update.zip";
    }

    std::vector<fs::path> left_behind() const { return {fs::directory_iterator(tmp.path()), fs::directory_iterator()}; }

    TempDir logs;
    TempDir installed;
    TempDir tmp;
#ifdef _WIN32
    ScopedEnv tmp_env{"TMP", tmp.path().string()};
#else
    ScopedEnv tmp_env{"TMPDIR", tmp.path().string()};
#endif
    FakeSite site;
    std::shared_ptr<HttpClient> http = make_http_client();
    SelfUpdateSettings settings;
    std::string signature_answer;
    std::vector<fs::path> checked;
};

TEST_F(SelfUpdateFixture, GoodArchiveGivesPrivateFolderWithExeAndScript)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> members;
        std::string exe; // the content that must come out
    };
    const std::string first = std::string(MIN_EXE, 'A');
    const std::string second = std::string(MIN_EXE + 5, 'B');
    const Case cases[] = {
        {"first exe in the archive's order, under a folder",
         {{"Pinchlet/readme.txt", "hi"}, {"Pinchlet/Pinchlet.exe", first}, {"other.exe", second}},
         first},
        {"upper-case name, exactly the smallest size", {{"PINCHLET.EXE", first}}, first},
        {"largest allowed size", {{"p.Exe", std::string(2 * MIN_EXE, 'C')}}, std::string(2 * MIN_EXE, 'C')},
        {"a name that climbs, with backslashes", {{"..\\..\\Pinchlet.exe", first}}, first},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path bat = prepare_windows_swap(*http, serve(make_zip(c.members)), settings);
        const fs::path folder = bat.parent_path();
        EXPECT_EQ(folder.parent_path(), tmp.path());
        EXPECT_TRUE(folder.filename().string().starts_with("pinchlet_upd_"));
#ifndef _WIN32 // on Windows the temporary directory's own rights keep it private
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
#endif
        EXPECT_EQ(bat.filename(), "swap.bat");
        const fs::path exe = folder / NEW_EXE_NAME;
        EXPECT_EQ((std::set<fs::path>{fs::directory_iterator(folder), {}}), (std::set<fs::path>{exe, bat}))
            << "the archive is gone once its executable is out";
        EXPECT_EQ(checked.back(), exe);
        EXPECT_TRUE(bytes_of(exe) == c.exe);
        EXPECT_EQ(bytes_of(bat), swap_script(exe.string(), settings.own_exe.string()).value());
        fs::remove_all(folder);
    }
    const auto seen = site.requests();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].headers.at("Cache-Control"), "no-cache");
}

TEST_F(SelfUpdateFixture, HostileOrBrokenArchivesAreRefusedAndLeaveNothing)
{
    const std::string exe = std::string(MIN_EXE, 'X');
    auto one = [&](const std::string& name) { return make_zip({{name, exe}}); };
    struct Case {
        const char* name;
        std::string body;
        int status;
        const char* reason; // a part of the description
    };
    const Case cases[] = {
        {"bomb", make_zip({{"Pinchlet.exe", std::string(2 * MIN_EXE + 1, '\0')}}), 200, "larger than 2000000 bytes"},
        {"bomb that lies about its size",
         lie_about_size(make_zip({{"Pinchlet.exe", std::string(3 * MIN_EXE, '\0')}}), MIN_EXE), 200,
         "larger than 2000000 bytes"},
        {"no exe", make_zip({{"readme.txt", exe}, {"Pinchlet.exe.txt", exe}, {"Pinchlet.exe/", ""}}), 200,
         "no exe inside update zip"},
        {"too small", make_zip({{"Pinchlet.exe", std::string(MIN_EXE - 1, 'X')}}), 200, "update exe looks too small"},
        {"empty archive", std::string("PK\x05\x06") + std::string(18, '\0'), 200, "no exe inside update zip"},
        {"not a zip", "<html>Not here</html>", 200, "not a readable ZIP archive"},
        {"empty body", "", 200, "not a readable ZIP archive"},
        {"cut-off archive", make_zip({{"Pinchlet.exe", noise(MIN_EXE)}}).substr(0, 300000), 200, "ZIP"},
        {"download too large", make_zip({{"Pinchlet.exe", noise(MIN_EXE)}}), 200, "larger than 500000 bytes"},
        {"error status", one(exe), 404, "HTTP status 404"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            prepare_windows_swap(*http, serve(c.body, c.status), settings);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
        EXPECT_TRUE(left_behind().empty()) << left_behind().front();
    }
}

TEST_F(SelfUpdateFixture, UnsignedExeIsRefused)
{
    const std::string url = serve(make_zip({{"Pinchlet.exe", std::string(MIN_EXE, 'X')}}));
    signature_answer = "not signed";
    EXPECT_THROW(prepare_windows_swap(*http, url, settings), std::runtime_error);
    EXPECT_TRUE(left_behind().empty());
    // Where the system has no signature check, nothing passes it.
    settings.check_signature = code_signature_problem;
    EXPECT_THROW(prepare_windows_swap(*http, url, settings), std::runtime_error);
    EXPECT_TRUE(left_behind().empty());
}

TEST_F(SelfUpdateFixture, WorkerPostsOneMessage)
{
    const std::string good = serve(make_zip({{"Pinchlet.exe", std::string(MIN_EXE, 'X')}}));
    struct Case {
        const char* name;
        bool can_replace_self;
        nlohmann::ordered_json doc;
        MessageKind kind;
        std::string text; // for update_fail
        bool logged;
    };
    const Case cases[] = {
        {"cannot replace itself",
         false,
         {{"win", good}, {"url", "https://get.example/"}},
         MessageKind::update_fail,
         "https://get.example/",
         false},
        {"no archive named",
         true,
         {{"url", "https://get.example/"}},
         MessageKind::update_fail,
         "https://get.example/",
         false},
        {"archive fails, no page named",
         true,
         {{"win", site.url() + "/missing.zip"}},
         MessageKind::update_fail,
         "https://pinchlet.example/#buy",
         true},
        {"archive fails, page not a web address",
         true,
         {{"win", "file:///etc/passwd"}, {"url", "file:///x"}},
         MessageKind::update_fail,
         "https://pinchlet.example/#buy",
         true},
        {"archive good", true, {{"win", good}}, MessageKind::update_do, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(logs / "pinchlet.log");
        settings.prepare_swap = c.can_replace_self ? SwapPreparer(prepare_windows_swap) : SwapPreparer();
        const Message message = self_update_message(*http, c.doc, settings);
        EXPECT_EQ(message.kind, c.kind);
        if (message.kind == MessageKind::update_do) {
            EXPECT_TRUE(fs::exists(message.text)) << message.text;
        } else {
            EXPECT_EQ(message.text, c.text);
        }
        EXPECT_EQ(logs.read("pinchlet.log").find("] self_update\n") != std::string::npos, c.logged);
    }
}

} // namespace
