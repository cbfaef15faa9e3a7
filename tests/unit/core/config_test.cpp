#include "core/config.h"

#include "core/error_log.h"
#include "core/json_text.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

using Json = nlohmann::ordered_json;

TEST(Config, MissingFileGivesDefaults)
{
    TempDir dir;
    Config c = load_config(dir / "config.json");
    EXPECT_TRUE(c.doc.is_object() && c.doc.empty());
    EXPECT_EQ(c.user_name, "");
    EXPECT_FALSE(c.file_keys.any());
    EXPECT_EQ(c.openrouter_model, "google/gemma-4-26b-a4b-it:free");
    EXPECT_EQ(c.mistral_model, "mistral-small-latest");
    EXPECT_TRUE(c.git_logs.empty());
    EXPECT_EQ(c.openrouter_url, "https://openrouter.ai");
    EXPECT_EQ(c.gemini_url, "https://generativelanguage.googleapis.com");
    EXPECT_EQ(c.mistral_url, "https://api.mistral.ai");
    EXPECT_EQ(c.site_url, "https://pinchlet.app");
}

TEST(Config, ReadsEveryKnownMember)
{
    TempDir dir;
    auto file =
        dir.write("config.json", R"({"name": "Ann", "gemini_key": "g", "openrouter_key": "o", "mistral_key": "m",
        "openrouter_model": "x/y", "mistral_model": "mistral-large", "watch_repos": ["/src/a", "rel/b"],
        "openrouter_url": "http://127.0.0.1:8080/", "site_url": "https://example.test:8443"})");
    Config c = load_config(file);
    EXPECT_EQ(c.user_name, "Ann");
    EXPECT_EQ(c.file_keys.gemini, "g");
    EXPECT_EQ(c.file_keys.openrouter, "o");
    EXPECT_EQ(c.file_keys.mistral, "m");
    EXPECT_EQ(c.openrouter_model, "x/y");
    EXPECT_EQ(c.mistral_model, "mistral-large");
    std::vector<std::filesystem::path> logs = {std::filesystem::path("/src/a") / ".git" / "logs" / "HEAD",
                                               std::filesystem::path("rel/b") / ".git" / "logs" / "HEAD"};
    EXPECT_EQ(c.git_logs, logs);
    EXPECT_EQ(c.openrouter_url, "http://127.0.0.1:8080");
    EXPECT_EQ(c.site_url, "https://example.test:8443");
    EXPECT_EQ(c.gemini_url, "https://generativelanguage.googleapis.com");
}

TEST(Config, OnlyTrueOrNoneKeepsTheUpdateCheckOrTheTrayIconOn)
{
    TempDir dir;
    set_log_file(dir / "pinchlet.log");
    struct Case {
        const char* value;
        bool on;
        bool logged;
    };
    const Case cases[] = {
        {nullptr, true, false},  {"true", true, false}, {"false", false, false}, {"\"false\"", false, true},
        {"\"no\"", false, true}, {"0", false, true},    {"null", false, true},
    };
    for (const char* key : {"check_updates", "tray"})
        for (const Case& c : cases) {
            const std::string text = c.value ? std::string("{\"") + key + "\": " + c.value + "}" : "{}";
            SCOPED_TRACE(text);
            std::filesystem::remove(dir / "pinchlet.log");
            const Config config = load_config(dir.write("config.json", text));
            EXPECT_EQ(std::string(key) == "tray" ? config.tray : config.check_updates, c.on);
            EXPECT_EQ(dir.read("pinchlet.log").find(std::string(key) + " in config.json") != std::string::npos,
                      c.logged);
        }
    set_log_file({});
}

TEST(Config, NoWatchedRepositories)
{
    for (const char* text :
         {"{}", R"({"watch_repos": []})", R"({"watch_repos": "/src/a"})", R"({"watch_repos": [1, null, {}]})"})
        EXPECT_TRUE(config_from(parse_object(text)).git_logs.empty()) << text;
    Config mixed = config_from(parse_object(R"({"watch_repos": [7, "/a", false]})"));
    ASSERT_EQ(mixed.git_logs.size(), 1u);
    EXPECT_EQ(mixed.git_logs[0], std::filesystem::path("/a") / ".git" / "logs" / "HEAD");
}

TEST(Config, WrongTypesCountAsAbsentAndAreWrittenBackUnchanged)
{
    TempDir dir;
    const std::string text = R"({
 "name": 12,
 "gemini_key": [
  "g"
 ],
 "openrouter_key": null,
 "mistral_key": false,
 "openrouter_model": {
  "id": "x"
 },
 "mistral_model": 1.5,
 "gemini_url": 3
})";
    auto file = dir.write("config.json", text);
    Config c = load_config(file);
    EXPECT_EQ(c.user_name, "");
    EXPECT_FALSE(c.file_keys.any());
    EXPECT_EQ(c.openrouter_model, OPENROUTER_MODEL_DEFAULT);
    EXPECT_EQ(c.mistral_model, MISTRAL_MODEL_DEFAULT);
    EXPECT_EQ(c.gemini_url, "") << "a gemini_url that is not an address sends nothing to Gemini";
    ASSERT_TRUE(save_config(c.doc, file));
    EXPECT_EQ(dir.read("config.json"), text);
}

TEST(Config, AddressesThatCannotBeUsedAreNeverReplacedByTheFallback)
{
    const char* rejected[] = {"openrouter.ai",     "ftp://openrouter.ai", "https://",     "https://h?x=1",
                              "https://user:pw@h", "https://h#f",         "https://h //", "file:///etc/passwd"};
    for (const char* url : rejected)
        EXPECT_EQ(address_setting(Json{{"u", url}}, "u", "https://fallback"), "") << url;
    EXPECT_EQ(address_setting(Json{{"u", 3}}, "u", "https://fallback"), "");
    EXPECT_EQ(address_setting(Json::object(), "u", "https://fallback"), "https://fallback");
    EXPECT_EQ(address_setting(Json{{"u", "http://[::1]:9000"}}, "u", "x"), "http://[::1]:9000");
    EXPECT_EQ(address_setting(Json{{"u", "https://h/api/v1/"}}, "u", "x"), "https://h/api/v1");
}

TEST(Config, NonAsciiNameIsEscapedAndReadsBackUnchanged)
{
    TempDir dir;
    auto file = dir / "config.json";
    Json doc = Json::object();
    doc["name"] = "Zo\u00eb \U0001F980";
    ASSERT_TRUE(save_config(doc, file));
    EXPECT_EQ(dir.read("config.json"), "{\n \"name\": \"Zo\\u00eb \\ud83e\\udd80\"\n}");
    EXPECT_EQ(load_config(file).user_name, "Zo\u00eb \U0001F980");
}

TEST(Config, UnknownMembersSurviveARewriteInTheirOrder)
{
    TempDir dir;
    auto file = dir.write("config.json", R"({"zeta": {"deep": [1, {"x": "\u00e9"}]}, "gemini_key": "hand written",
        "alpha": 1e3, "mid": [true, null]})");
    Config c = load_config(file);
    c.doc["name"] = "Ann"; // what the first-run setup does
    ASSERT_TRUE(save_config(c.doc, file));
    EXPECT_EQ(dir.read("config.json"), R"({
 "zeta": {
  "deep": [
   1,
   {
    "x": "\u00e9"
   }
  ]
 },
 "gemini_key": "hand written",
 "alpha": 1000.0,
 "mid": [
  true,
  null
 ],
 "name": "Ann"
})");
}

TEST(Config, SaveReportsAFailedWrite)
{
    TempDir dir;
    EXPECT_FALSE(save_config(Json::object(), dir / "missing" / "config.json"));
    auto file = dir.write("config.json", R"({"name": "Ann"})");
    std::filesystem::create_directory(dir / "blocked");
    EXPECT_FALSE(save_config(Json::object(), dir / "blocked")); // a directory stands where the file goes
    EXPECT_EQ(load_config(file).user_name, "Ann");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2)
        << "no temporary file is left behind";
}

TEST(Config, RewriteKeepsTheFilePrivate)
{
#ifdef _WIN32
    GTEST_SKIP() << "owner-only file modes are POSIX bits; Windows files have none";
#endif
    TempDir dir;
    auto file = dir.write("config.json", R"({"gemini_key": "hand written"})");
    const auto private_perms = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
    std::filesystem::permissions(file, private_perms);
    ASSERT_TRUE(save_config(parse_object(R"({"gemini_key": "hand written", "name": "Ann"})"), file));
    EXPECT_EQ(std::filesystem::status(file).permissions(), private_perms);
}
