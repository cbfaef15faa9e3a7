#include "update/version_check.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::ordered_json;

TEST(VersionCheck, ComparesAgainstOwnVersion)
{
    struct Case {
        const char* version;
        bool newer;
    };
    const Case cases[] = {
        {"1.7", true},
        {"1.10", true},
        {"2", true},
        {"1.6.0", true},
        {"1.6.1b2", true},
        {"1.6", false},
        {"v1.6", false},
        {"1.6-beta", false},
        {"1.5.9", false},
        {"beta", false},
        {"", false},
        {"01.06", false},
        {"1.06.0", true},
        {"0.99999", false},
        {"1..6", false},
        {"1.6.", true},
        {"1.99999999999999999999", true},
        {"1.000000000000000000000006", false},
        {"99999999999999999999999999999999.0", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_newer_version(c.version), c.newer) << c.version;
}

TEST(VersionCheck, LongNumbersCompareByValue)
{
    EXPECT_TRUE(is_newer_version("1.100000000000000000000", "1.99999999999999999999"));
    EXPECT_FALSE(is_newer_version("1.99999999999999999999", "1.100000000000000000000"));
    EXPECT_FALSE(is_newer_version("1.99999999999999999999", "1.99999999999999999999"));
    EXPECT_EQ(version_tuple("1.6.1b2"), (std::vector<std::string>{"1", "6", "12"}));
    EXPECT_EQ(version_tuple(""), (std::vector<std::string>{"0"}));
    EXPECT_EQ(version_tuple("a..007"), (std::vector<std::string>{"0", "0", "7"}));
}

TEST(VersionCheck, ReadsOnlyObjectsOfUtf8Json)
{
    struct Case {
        std::string body;
        bool read;
    };
    const Case cases[] = {
        {R"({"version": "1.7"})", true},
        {"{}", true},
        {R"(["1.7"])", false},
        {"\"1.7\"", false},
        {"<html>", false},
        {"", false},
        {"{\"version\": \"1.7\"", false},
        {"{\"v\": \"\xff\"}", false},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(read_version_doc(c.body, error).has_value(), c.read) << c.body;
        EXPECT_EQ(error.empty(), c.read) << c.body;
    }
}

TEST(VersionCheck, VersionTextOfEachJsonType)
{
    struct Case {
        const char* doc;
        const char* version;
    };
    const Case cases[] = {
        {R"({"version": " 1.7\n"})", "1.7"},  {R"({"version": 1.10})", "1.1"}, {R"({"version": 2})", "2"},
        {R"({"version": null})", ""},         {R"({"version": true})", ""},    {R"({"version": [1, 7]})", ""},
        {R"({"version": {"major": 2}})", ""}, {R"({"notes": "x"})", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(doc_version(ordered_json::parse(c.doc)), c.version) << c.doc;
    EXPECT_TRUE(is_newer_version(doc_version(ordered_json::parse(R"({"version": 1.7})"))));
    EXPECT_FALSE(is_newer_version(doc_version(ordered_json::parse(R"({"version": 1.60})"))));
}

TEST(VersionCheck, DownloadPageTakesOnlyWebAddresses)
{
    struct Case {
        const char* doc;
        const char* page;
    };
    const char* site_page = "https://pinchlet.example/#buy";
    const Case cases[] = {
        {R"({"url": "https://pinchlet.example/get"})", "https://pinchlet.example/get"},
        {R"({"url": " HTTP://mirror.example/x "})", "HTTP://mirror.example/x"},
        {R"({})", site_page},
        {R"({"url": ""})", site_page},
        {R"({"url": 42})", site_page},
        {R"({"url": "file:///etc/passwd"})", site_page},
        {R"x({"url": "javascript:alert(1)"})x", site_page},
        {R"({"url": "ftp://mirror.example/x"})", site_page},
        {R"({"url": "C:\\Windows\\calc.exe"})", site_page},
        {R"({"url": "https://"})", site_page},
        {R"({"url": "https:///path"})", site_page},
        {R"({"url": "https://a.example/x y"})", site_page},
        {R"({"url": "https://a.example/\"x"})", site_page},
        {R"({"url": "httpsx://a.example"})", site_page},
    };
    for (const auto& c : cases)
        EXPECT_EQ(download_page(ordered_json::parse(c.doc), "https://pinchlet.example/"), c.page) << c.doc;
    EXPECT_EQ(download_page(ordered_json::object(), "http://127.0.0.1:8080"), "http://127.0.0.1:8080/#buy");
}

} // namespace
