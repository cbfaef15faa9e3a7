#pragma once

#include "ai/ai_client.h"
#include "core/error_log.h"
#include "fake_provider.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <regex>
#include <sstream>

inline const std::string OPENROUTER_PATH = "/api/v1/chat/completions";
inline const std::string GEMINI_PATH = "/v1beta/models/gemini-2.5-flash:generateContent";
inline const std::string MISTRAL_PATH = "/v1/chat/completions";

// Keys that a leak into the log would show plainly.
inline const KeySet ALL_KEYS{"sk-or-SECRET-111", "AIza-SECRET-222", "mis-SECRET-333"};

inline std::string chat_reply(const nlohmann::json& content)
{
    return R"({"choices":[{"message":{"content":)" + content.dump() + "}}]}";
}

inline std::string gemini_reply(const std::string& text)
{
    return R"({"candidates":[{"content":{"parts":[{"text":)" + nlohmann::json(text).dump() + "}]}}]}";
}

// A client pointed at a local fake provider, with its own log file and event queue.
class AiFixture : public ::testing::Test {
protected:
    AiFixture()
    {
        settings.user_name = "Sam";
        settings.openrouter_model = "or/model:free";
        settings.mistral_model = "mistral-small-latest";
        settings.openrouter_url = settings.gemini_url = settings.mistral_url = provider.url();
        settings.site_url = "https://pinchlet.example";
        set_log_file(dir / "pinchlet.log");
    }
    ~AiFixture() override
    {
        EXPECT_EQ(log_text().find("SECRET"), std::string::npos) << "a key reached the log";
        set_log_file({});
    }

    void ask(const std::string& prompt, const std::optional<std::filesystem::path>& image = std::nullopt,
             int max_tokens = 100, const std::optional<std::string>& fallback = std::nullopt)
    {
        AiClient(settings, keys, http).ask_gemini(prompt, queue, image, max_tokens, fallback);
    }

    // The texts of every message posted so far.
    std::vector<std::string> posted()
    {
        while (auto m = queue.take()) {
            EXPECT_EQ(m->kind, MessageKind::say);
            said.push_back(m->text);
        }
        return said;
    }

    std::string log_text() const { return dir.read("pinchlet.log"); }

    // The tag of every log entry, in order.
    std::vector<std::string> log_tags() const
    {
        std::vector<std::string> tags;
        std::istringstream in(log_text());
        static const std::regex head(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\] (.+)$)");
        std::smatch m;
        for (std::string line; std::getline(in, line);)
            if (std::regex_match(line, m, head))
                tags.push_back(m[1]);
        return tags;
    }

    std::vector<std::string> asked_paths() const
    {
        std::vector<std::string> paths;
        for (const auto& r : provider.requests())
            paths.push_back(r.path);
        return paths;
    }

    TempDir dir;
    FakeProvider provider;
    AiSettings settings;
    std::shared_ptr<ApiKeys> keys = std::make_shared<ApiKeys>();
    std::shared_ptr<HttpClient> http = make_http_client();
    EventQueue queue;
    std::vector<std::string> said;
};
