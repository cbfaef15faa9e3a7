#include "core/error_log.h"
#include "fake_site.h"
#include "temp_dir.h"
#include "update/update_check.h"
#include "update/version_check.h"

#include <gtest/gtest.h>

namespace {

using Outcome = UpdateCheck::Outcome;

// A JSON object of exactly `size` bytes naming version 1.7.
std::string doc_of_size(std::size_t size)
{
    const std::string head = R"({"version": "1.7", "notes": ")";
    return head + std::string(size - head.size() - 2, 'n') + "\"}";
}

class UpdateCheckFixture : public ::testing::Test {
protected:
    UpdateCheckFixture() { set_log_file(dir / "pinchlet.log"); }
    ~UpdateCheckFixture() override { set_log_file({}); }

    UpdateCheck check(const std::string& body, int status = 200)
    {
        site.answer("/version.json", {status, body});
        return fetch_latest_version(*http, site.url(), 1700000123, 5.0);
    }

    TempDir dir;
    FakeSite site;
    std::shared_ptr<HttpClient> http = make_http_client();
};

TEST_F(UpdateCheckFixture, EachDocumentGivesItsOutcome)
{
    struct Case {
        const char* name;
        std::string body;
        int status;
        Outcome outcome;
    };
    const Case cases[] = {
        {"newer", R"({"version": "1.7", "notes": "Shiny."})", 200, Outcome::newer},
        {"newer as a number", R"({"version": 1.7})", 200, Outcome::newer},
        {"the number 1.10, which reads 1.1", R"({"version": 1.10})", 200, Outcome::latest},
        {"newer with a file url", R"({"version": "1.7", "url": "file:///etc/passwd"})", 200, Outcome::newer},
        {"same version", R"({"version": "1.6"})", 200, Outcome::latest},
        {"no version", R"({"notes": "1.9"})", 200, Outcome::latest},
        {"empty version", R"({"version": "  "})", 200, Outcome::latest},
        {"null version", R"({"version": null})", 200, Outcome::latest},
        {"array version", R"({"version": [2, 0]})", 200, Outcome::latest},
        {"exactly the size limit", doc_of_size(VERSION_DOC_MAX_BYTES), 200, Outcome::newer},
        {"one byte over the size limit", doc_of_size(VERSION_DOC_MAX_BYTES + 1), 200, Outcome::failed},
        {"a megabyte", doc_of_size(1 << 20), 200, Outcome::failed},
        {"array at the top", R"(["1.7"])", 200, Outcome::failed},
        {"not JSON", "<html>moved</html>", 200, Outcome::failed},
        {"cut short", R"({"version": "1.7")", 200, Outcome::failed},
        {"not UTF-8", "{\"version\": \"1.7\", \"notes\": \"\xc3\x28\"}", 200, Outcome::failed},
        {"empty body", "", 200, Outcome::failed},
        {"error status", R"({"version": "1.7"})", 500, Outcome::failed},
        {"deep nesting", std::string(20000, '[') + std::string(20000, ']'), 200, Outcome::failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const UpdateCheck result = check(c.body, c.status);
        EXPECT_EQ(result.outcome, c.outcome) << result.error;
        EXPECT_EQ(result.error.empty(), c.outcome != Outcome::failed);
        if (c.outcome == Outcome::newer) {
            EXPECT_EQ(result.doc, nlohmann::ordered_json::parse(c.body));
        }
    }
}

TEST_F(UpdateCheckFixture, RequestAsksPastCachesForTheDocument)
{
    check(R"({"version": "1.6"})");
    const auto seen = site.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, "/version.json");
    EXPECT_EQ(seen[0].query, "_=1700000123");
    EXPECT_EQ(seen[0].headers.at("Cache-Control"), "no-cache");
    EXPECT_EQ(version_url("https://pinchlet.example/", 5), "https://pinchlet.example/version.json?_=5");
}

TEST_F(UpdateCheckFixture, OnlyFailuresAreLogged)
{
    check(R"({"version": "1.7"})");
    check(R"({"version": "1.6"})");
    EXPECT_EQ(dir.read("pinchlet.log"), "");
    check("[]");
    const std::string log = dir.read("pinchlet.log");
    EXPECT_NE(log.find("] update_check\nversion document is not a JSON object\n"), std::string::npos) << log;
}

TEST_F(UpdateCheckFixture, UnreachableSiteFails)
{
    const UpdateCheck result = fetch_latest_version(*http, "http://127.0.0.1:1", 1, 5.0);
    EXPECT_EQ(result.outcome, Outcome::failed);
    EXPECT_FALSE(result.error.empty());
}

TEST(UpdateCheckMessage, ManualChecksAlwaysAnswerAutomaticOnlyForNews)
{
    const auto doc = nlohmann::ordered_json::parse(R"({"version": "1.7"})");
    const std::string latest = "We're on the latest — v1.6. Fresh as a crab. 🦀";
    const std::string failed = "Couldn't reach the update server — check your internet?";
    struct Case {
        Outcome outcome;
        bool manual;
        std::optional<MessageKind> kind; // nothing: no message
        std::string text;
    };
    const Case cases[] = {
        {Outcome::newer, true, MessageKind::update, ""},   {Outcome::newer, false, MessageKind::update, ""},
        {Outcome::latest, true, MessageKind::say, latest}, {Outcome::latest, false, std::nullopt, ""},
        {Outcome::failed, true, MessageKind::say, failed}, {Outcome::failed, false, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        const auto message = update_check_message({c.outcome, doc, ""}, c.manual);
        ASSERT_EQ(message.has_value(), c.kind.has_value());
        if (!message)
            continue;
        EXPECT_EQ(message->kind, *c.kind);
        EXPECT_EQ(message->text, c.text);
        if (c.outcome == Outcome::newer) {
            EXPECT_EQ(message->doc, doc);
        }
    }
}

} // namespace
