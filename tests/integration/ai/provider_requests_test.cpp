// What goes over the wire to each provider: path, headers and body bytes.
#include "ai_fixture.h"

namespace {

// A tiny JPEG-like file and its Base64 text, worked out once by hand.
const std::string JPEG_BYTES("\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\xff\xd9", 14);
const std::string JPEG_B64 = "/9j/4AAQSkZJRgAB/9k=";

// JSON text of the prompt below: quotes, a line break and a non-ASCII character.
const std::string PROMPT = "Say \"hi\"\n☀";
const std::string PROMPT_JSON = R"("Say \"hi\"\n☀")";

std::string openrouter_body(bool image, int max_tokens)
{
    std::string parts = R"({"type":"text","text":)" + PROMPT_JSON + "}";
    if (image)
        parts += R"(,{"type":"image_url","image_url":{"url":"data:image/jpeg;base64,)" + JPEG_B64 + R"("}})";
    return R"({"model":"or/model:free","messages":[{"role":"user","content":[)" + parts + R"(]}],"max_tokens":)"
        + std::to_string(max_tokens) + R"(,"temperature":1.1})";
}

std::string gemini_body(bool image, int max_tokens)
{
    std::string parts = R"({"text":)" + PROMPT_JSON + "}";
    if (image)
        parts += R"(,{"inline_data":{"mime_type":"image/jpeg","data":")" + JPEG_B64 + R"("}})";
    return R"({"contents":[{"parts":[)" + parts + R"(]}],"generationConfig":{"maxOutputTokens":)"
        + std::to_string(max_tokens) + R"(,"temperature":1.1,"thinkingConfig":{"thinkingBudget":0}}})";
}

std::string mistral_body(bool image, int max_tokens)
{
    std::string parts = R"({"type":"text","text":)" + PROMPT_JSON + "}";
    if (image)
        parts += R"(,{"type":"image_url","image_url":"data:image/jpeg;base64,)" + JPEG_B64 + R"("})";
    return R"({"model":"mistral-small-latest","messages":[{"role":"user","content":[)" + parts + R"(]}],"max_tokens":)"
        + std::to_string(max_tokens) + R"(,"temperature":0.9})";
}

// The headers the program chose, without those the HTTP library adds to every request.
std::map<std::string, std::string> chosen_headers(const RecordedRequest& request)
{
    auto headers = request.headers;
    for (const char* transport : {"Host", "Accept", "Content-Length", "User-Agent"})
        headers.erase(transport);
    return headers;
}

enum class Image { none, readable, missing };

struct ImageCase {
    const char* name;
    Image image;
    int max_tokens;
};

class ProviderRequests : public AiFixture, public ::testing::WithParamInterface<ImageCase> { };

TEST_P(ProviderRequests, EachProviderGetsItsPathHeadersAndBody)
{
    const ImageCase& c = GetParam();
    keys->set_all(ALL_KEYS);
    std::optional<std::filesystem::path> image;
    if (c.image == Image::readable)
        image = dir.write("shot.jpg", JPEG_BYTES);
    else if (c.image == Image::missing)
        image = dir / "missing.jpg";
    bool sent = c.image == Image::readable;
    // OpenRouter and Gemini fail, so all three are asked.
    provider.answer(OPENROUTER_PATH, {500, "{}"});
    provider.answer(GEMINI_PATH, {503, "{}"});
    provider.answer(MISTRAL_PATH, {200, chat_reply("ok")});

    ask(PROMPT, image, c.max_tokens);

    auto requests = provider.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].path, OPENROUTER_PATH);
    EXPECT_EQ(chosen_headers(requests[0]),
              (std::map<std::string, std::string>{{"Content-Type", "application/json"},
                                                  {"Authorization", "Bearer sk-or-SECRET-111"},
                                                  {"HTTP-Referer", "https://pinchlet.example"},
                                                  {"X-Title", "Pinchlet"}}));
    EXPECT_EQ(requests[0].body, openrouter_body(sent, c.max_tokens));

    EXPECT_EQ(requests[1].path, GEMINI_PATH);
    EXPECT_EQ(chosen_headers(requests[1]),
              (std::map<std::string, std::string>{{"Content-Type", "application/json"},
                                                  {"x-goog-api-key", "AIza-SECRET-222"}}));
    EXPECT_EQ(requests[1].body, gemini_body(sent, c.max_tokens));

    EXPECT_EQ(requests[2].path, MISTRAL_PATH);
    EXPECT_EQ(chosen_headers(requests[2]),
              (std::map<std::string, std::string>{{"Content-Type", "application/json"},
                                                  {"Authorization", "Bearer mis-SECRET-333"}}));
    EXPECT_EQ(requests[2].body, mistral_body(sent, c.max_tokens));

    EXPECT_EQ(posted(), std::vector<std::string>{"ok"});
}

INSTANTIATE_TEST_SUITE_P(AiClient, ProviderRequests,
                         ::testing::Values(ImageCase{"TextOnly", Image::none, 100},
                                           ImageCase{"WithImage", Image::readable, 160},
                                           ImageCase{"UnreadableImage", Image::missing, 160}),
                         [](const auto& test_info) { return std::string(test_info.param.name); });

TEST_F(AiFixture, MalformedUtf8InThePromptIsReplacedNotAFailure)
{
    keys->set_all({"", "", "mis-SECRET-333"});
    provider.answer(MISTRAL_PATH, {200, chat_reply("ok")});

    ask("title \xff end");

    ASSERT_EQ(provider.requests().size(), 1u);
    auto sent = nlohmann::json::parse(provider.requests()[0].body);
    EXPECT_EQ(sent["messages"][0]["content"][0]["text"], "title \xEF\xBF\xBD end");
    EXPECT_EQ(posted(), std::vector<std::string>{"ok"});
}

} // namespace
