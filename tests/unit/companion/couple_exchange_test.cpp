#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "companion/couple_exchange.h"

namespace {

constexpr double NOW = 1'700'000'000.0;
using What = Heard::What;

struct ReadCase {
    const char* name;
    std::optional<std::string> file; // nothing: missing
    long long said_before;
    What heard;
    std::string text;
    long long said_after;
    bool seen_after;
};

std::string her(const std::string& say, double ts = NOW)
{
    return "{\"ts\": " + std::to_string(ts) + ", \"say\": " + say + "}";
}

std::string line(const std::string& id, const std::string& text, double at = NOW - 1)
{
    return "{\"id\": " + id + ", \"text\": " + text + ", \"at\": " + std::to_string(at) + "}";
}

TEST(CoupleExchange, ReadsTheCompanionsFile)
{
    const std::string long_text(300, 'a');
    const std::string cut_text(200, 'a');
    const ReadCase cases[] = {
        {"a new fresh line", her(line("5", "\"hi\"")), 0, What::line, "hi", 5, true},
        {"the same id again", her(line("5", "\"changed\"")), 5, What::nothing, "", 5, true},
        {"a lower id", her(line("4", "\"hi\"")), 5, What::nothing, "", 5, true},
        {"id 0", her(line("0", "\"hi\"")), 0, What::nothing, "", 0, true},
        {"a negative id", her(line("-3", "\"hi\"")), 0, What::nothing, "", 0, true},
        {"a real id is truncated", her(line("7.9", "\"hi\"")), 0, What::line, "hi", 7, true},
        {"a string id", her(line("\"12\"", "\"hi\"")), 0, What::line, "hi", 12, true},
        {"a string that is no integer", her(line("\"twelve\"", "\"hi\"")), 0, What::nothing, "", 0, true},
        {"a line 25 s old is taken, not shown", her(line("3", "\"hi\"", NOW - 25)), 0, What::nothing, "", 3, true},
        {"a line 24.9 s old is shown", her(line("3", "\"hi\"", NOW - 24.9)), 0, What::line, "hi", 3, true},
        {"no text: taken, not shown", her("{\"id\": 3, \"at\": " + std::to_string(NOW) + "}"), 0, What::nothing, "", 3,
         true},
        {"300 characters are cut to 200", her(line("2", "\"" + long_text + "\"")), 0, What::line, cut_text, 2, true},
        {"a file 12 s old counts", her(line("2", "\"hi\""), NOW - 12), 0, What::line, "hi", 2, true},
        {"a file over 12 s old is stale", her(line("2", "\"hi\""), NOW - 12.5), 0, What::nothing, "", 0, false},
        {"no ts is stale", "{\"say\": " + line("2", "\"hi\"") + "}", 0, What::nothing, "", 0, false},
        {"no say", "{\"ts\": " + std::to_string(NOW) + "}", 0, What::nothing, "", 0, true},
        {"a null say", her("null"), 0, What::nothing, "", 0, true},
        {"an empty say", her("\"\""), 0, What::nothing, "", 0, true},
        {"missing file", std::nullopt, 0, What::nothing, "", 0, false},
        {"torn file", "{\"ts\": 17000", 0, What::nothing, "", 0, false},
        {"not UTF-8", "{\"ts\": 1, \"say\": {\"text\": \"\xff\"}}", 0, What::nothing, "", 0, false},
        {"nested beyond the limit", std::string(600, '[') + std::string(600, ']'), 0, What::nothing, "", 0, false},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        CoupleExchange ex;
        ex.couple_said = c.said_before;
        const Heard heard = ex.hear(c.file, NOW);
        EXPECT_EQ(heard.what, c.heard);
        EXPECT_EQ(heard.text, c.text);
        EXPECT_EQ(ex.couple_said, c.said_after);
        EXPECT_EQ(ex.wife_seen, c.seen_after);
    }
}

TEST(CoupleExchange, RefusesMalformedContentAndKeepsATakenLine)
{
    struct Case {
        const char* name;
        std::string file;
        long long said_after;
    };
    const Case cases[] = {
        {"top level not an object", "[1, 2]", 0},
        {"ts not a number", "{\"ts\": \"now\"}", 0},
        {"say neither object nor empty", her("[1]"), 0},
        {"id beyond 64 bits", her(line("9223372036854775808", "\"hi\"")), 0},
        {"string id beyond 64 bits", her(line("\"99999999999999999999\"", "\"hi\"")), 0},
        {"real id beyond 64 bits", her(line("1e30", "\"hi\"")), 0},
        {"at not a number, after the line is taken", her("{\"id\": 4, \"text\": \"hi\", \"at\": \"x\"}"), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoupleExchange ex;
        EXPECT_THROW(ex.hear(c.file, NOW), CoupleError);
        EXPECT_EQ(ex.couple_said, c.said_after);
    }
}

TEST(CoupleExchange, MissesTheCompanionOnceWhenItsFileGoes)
{
    CoupleExchange ex;
    EXPECT_EQ(ex.hear(std::nullopt, NOW).what, What::nothing); // never seen: never missed
    ex.hear(her("{}"), NOW);
    EXPECT_EQ(ex.hear(std::nullopt, NOW).what, What::missed);
    EXPECT_EQ(ex.hear(std::nullopt, NOW).what, What::nothing);
    // A stale file keeps her seen, so that one left behind is never missed.
    ex.hear(her("{}"), NOW);
    ex.hear(her("{}", NOW - 60), NOW);
    EXPECT_TRUE(ex.wife_seen);
}

TEST(CoupleExchange, CutsTextOnCodePoints)
{
    const std::string crabs = "🦀🦀🦀"; // four bytes each
    EXPECT_EQ(cut_code_points(crabs, 2), "🦀🦀");
    EXPECT_EQ(cut_code_points("é" + std::string(250, 'x'), 200), "é" + std::string(199, 'x'));
}

TEST(CoupleExchange, WritesOneLineInOrderWithTheLastEvent)
{
    CoupleExchange ex;
    ex.couple_said = 9;
    const auto before = nlohmann::json::parse(ex.written(NOW + 0.25, 100.9, -3.7, "idle"));
    EXPECT_EQ(before.dump(), "{\"pos\":[100,-3],\"said\":9,\"state\":\"idle\",\"ts\":1700000000.25}");
    ex.couple_ev("dazed", NOW + 1.5);
    const std::string text = ex.written(NOW + 2, 0, 0, "dazed");
    EXPECT_EQ(text.find('\n'), std::string::npos);
    const auto doc = nlohmann::ordered_json::parse(text);
    std::string order;
    for (const auto& [key, value] : doc.items())
        order += key + " ";
    EXPECT_EQ(order, "ts pos said state ev ");
    EXPECT_EQ(doc["ev"]["id"], 1'700'000'001'500LL);
    EXPECT_EQ(doc["ev"]["kind"], "dazed");
    EXPECT_DOUBLE_EQ(doc["ev"]["at"].get<double>(), NOW + 1.5);
}

} // namespace
