// The provider addresses of config.json: a usable address is used as given (its path is a base that
// the endpoint's path is joined to), any other value sends nothing to that provider, and no
// request reaches a host the user did not name.
#include "ai/ai_client.h"
#include "core/config.h"
#include "core/error_log.h"
#include "fake_desktop.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <mutex>

using Json = nlohmann::ordered_json;

namespace {

// Records every request and answers none.
class RecordingHttp : public HttpClient {
public:
    HttpReply post(const HttpRequest& request) override
    {
        std::lock_guard lock(mutex_);
        requests.push_back(request);
        return {0, "", "not sent: recorded by the test"};
    }
    HttpReply get(const HttpRequest& request) override { return post(request); }
    std::vector<HttpRequest> requests;

private:
    std::mutex mutex_;
};

AiSettings settings_from(const Config& c)
{
    return {c.user_name,  c.openrouter_model, c.mistral_model, c.openrouter_url,
            c.gemini_url, c.mistral_url,      c.site_url};
}

// The addresses requested when each provider has a key and config.json holds `doc`.
std::vector<std::string> requested(const Json& doc, RecordingHttp& http)
{
    auto keys = std::make_shared<ApiKeys>();
    keys->set_all(KeySet{"or-key", "gm-key", "mi-key"});
    EventQueue queue;
    AiClient(settings_from(config_from(doc)), keys, borrowed<HttpClient>(http)).ask_gemini("hi", queue);
    std::vector<std::string> urls;
    for (const auto& r : http.requests)
        urls.push_back(r.url);
    return urls;
}

const std::string OR_PATH = "/api/v1/chat/completions";
const std::string GM_PATH = "/v1beta/models/gemini-2.5-flash:generateContent";
const std::string MI_PATH = "/v1/chat/completions";

struct Usable {
    std::string setting, base; // what is requested is base + the endpoint's path
};

TEST(ProviderAddress, AUsableAddressIsUsedAsGivenWithTheEndpointPathJoinedToIt)
{
    const Usable table[] = {
        {"http://127.0.0.1:18001", "http://127.0.0.1:18001"},
        {"http://127.0.0.1:18001/", "http://127.0.0.1:18001"},
        {"http://127.0.0.1:18001/api/", "http://127.0.0.1:18001/api"},
        {"http://127.0.0.1:18001/api", "http://127.0.0.1:18001/api"},
        {"https://llm.example.test/proxy/open-router//", "https://llm.example.test/proxy/open-router"},
        {"https://llm.example.test:8443/a%20b/v~1/", "https://llm.example.test:8443/a%20b/v~1"},
        {"HTTPS://Models.Example.test", "HTTPS://Models.Example.test"},
        {"http://[::1]:9000/x/", "http://[::1]:9000/x"},
        {"http://localhost:8080", "http://localhost:8080"},
    };
    for (const Usable& u : table) {
        RecordingHttp http;
        Json doc{{"openrouter_url", u.setting}, {"gemini_url", u.setting}, {"mistral_url", u.setting}};
        const std::vector<std::string> expected = {u.base + OR_PATH, u.base + GM_PATH, u.base + MI_PATH};
        EXPECT_EQ(requested(doc, http), expected) << u.setting;
    }
}

TEST(ProviderAddress, AnAbsentAddressIsThePublicProvider)
{
    RecordingHttp http;
    const std::vector<std::string> expected = {"https://openrouter.ai" + OR_PATH,
                                               "https://generativelanguage.googleapis.com" + GM_PATH,
                                               "https://api.mistral.ai" + MI_PATH};
    EXPECT_EQ(requested(Json::object(), http), expected);
}

class ProviderAddressLog : public ::testing::Test {
protected:
    void SetUp() override { set_log_file(dir / "pinchlet.log"); }
    void TearDown() override { set_log_file({}); }
    TempDir dir;
};

TEST_F(ProviderAddressLog, AnUnusableAddressSendsNothingToThatProviderAndIsLoggedOnce)
{
    const Json garbage[] = {
        "127.0.0.1:18001/api",
        "ftp://127.0.0.1:18001",
        "https://",
        "http://:80/x",
        "http://127.0.0.1:18001/api?x=1",
        "http://127.0.0.1:18001/api#f",
        "https://user:pw@127.0.0.1",
        "https://openrouter.ai@127.0.0.1:18001",
        "http://127.0.0.1:18001/a@b",
        "http://127.0.0.1 /x",
        "http://127.0.0.1:18001/a b",
        "http://127.0.0.1\\@evil.test/",
        "http://127.0.0.1:99999",
        "http://127.0.0.1:",
        "http://h\xc3\xa9.test",
        "http://h.test/\n",
        "",
        "file:///etc/passwd",
        3,
        nullptr,
        Json::array({"http://127.0.0.1"}),
    };
    for (const Json& bad : garbage) {
        TempDir d;
        set_log_file(d / "pinchlet.log");
        d.write("config.json", Json{{"openrouter_url", bad}, {"mistral_url", "http://127.0.0.1:18003/"}}.dump());
        Config c = load_config(d / "config.json");
        RecordingHttp http;
        auto keys = std::make_shared<ApiKeys>();
        keys->set_all(KeySet{"or-key", "", "mi-key"});
        EventQueue queue;
        AiClient ai(settings_from(c), keys, borrowed<HttpClient>(http));
        ai.ask_gemini("hi", queue);
        ai.ask_gemini("again", queue);
        const std::vector<std::string> expected = {"http://127.0.0.1:18003" + MI_PATH,
                                                   "http://127.0.0.1:18003" + MI_PATH};
        std::vector<std::string> urls;
        for (const auto& r : http.requests)
            urls.push_back(r.url);
        EXPECT_EQ(urls, expected) << bad.dump();
        std::string log = d.read("pinchlet.log");
        auto first = log.find("openrouter_url");
        EXPECT_NE(first, std::string::npos) << bad.dump() << ": " << log;
        EXPECT_EQ(log.find("openrouter_url", first + 1), std::string::npos) << "once: " << log;
        EXPECT_EQ(log.find("mistral_url"), std::string::npos) << log;
    }
}

TEST_F(ProviderAddressLog, AnUnusableSiteAddressIsNotSentAsReferer)
{
    dir.write("config.json", R"({"site_url": "pinchlet.app/x"})");
    Config c = load_config(dir / "config.json");
    RecordingHttp http;
    auto keys = std::make_shared<ApiKeys>();
    keys->set_all(KeySet{"or-key", "", ""});
    EventQueue queue;
    AiClient(settings_from(c), keys, borrowed<HttpClient>(http)).ask_gemini("hi", queue);
    ASSERT_EQ(http.requests.size(), 1u);
    for (const auto& [name, value] : http.requests[0].headers)
        EXPECT_NE(name, "HTTP-Referer") << value;
    EXPECT_NE(dir.read("pinchlet.log").find("site_url"), std::string::npos);
}

} // namespace
