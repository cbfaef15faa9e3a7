// Which providers are asked, what is posted, and what reaches the log when things go wrong.
#include "ai/providers.h"
#include "ai_fixture.h"

#include <chrono>

namespace {

const std::string FALLBACK = "fallback line";

const std::string* path_of(Provider p)
{
    switch (p) {
    case Provider::openrouter:
        return &OPENROUTER_PATH;
    case Provider::gemini:
        return &GEMINI_PATH;
    case Provider::mistral:
        break;
    }
    return &MISTRAL_PATH;
}

// A good reply in the provider's own form.
FakeReply good(Provider p, const std::string& text)
{
    return {200, p == Provider::gemini ? gemini_reply(text) : chat_reply(text)};
}

TEST_F(AiFixture, ErrorStatusMovesOnToTheNextProviderAndIsLoggedOnce)
{
    keys->set_all(ALL_KEYS);
    provider.answer(OPENROUTER_PATH, {429, R"({"error":"rate limited"})"});
    provider.answer(GEMINI_PATH, good(Provider::gemini, "Gemini here"));
    provider.answer(MISTRAL_PATH, good(Provider::mistral, "Mistral here"));

    ask("p", std::nullopt, 100, FALLBACK);

    EXPECT_EQ(posted(), std::vector<std::string>{"Gemini here"});
    EXPECT_EQ(log_tags(), std::vector<std::string>{"ask_gemini[openrouter]"});
    EXPECT_NE(log_text().find("429"), std::string::npos);
    EXPECT_EQ(asked_paths(), (std::vector<std::string>{OPENROUTER_PATH, GEMINI_PATH}));
}

// Replies with nothing to show: the next provider is asked and nothing is logged.
class EmptyReply : public AiFixture, public ::testing::WithParamInterface<std::string> { };

TEST_P(EmptyReply, MovesOnSilently)
{
    keys->set_all(ALL_KEYS);
    provider.answer(OPENROUTER_PATH, good(Provider::openrouter, GetParam()));
    provider.answer(GEMINI_PATH, good(Provider::gemini, "Second try"));

    ask("p", std::nullopt, 100, FALLBACK);

    EXPECT_EQ(posted(), std::vector<std::string>{"Second try"});
    EXPECT_EQ(log_text(), "");
    EXPECT_EQ(asked_paths(), (std::vector<std::string>{OPENROUTER_PATH, GEMINI_PATH}));
}

INSTANTIATE_TEST_SUITE_P(AiClient, EmptyReply,
                         ::testing::Values("", " \n\t\u00a0\u3000 ", "\"\"\"\"", "\n\"\n\"\n", "\" \"", "\"\" \"\""));

// A provider answering badly: every such answer is one logged failure of that provider.
struct Failure {
    const char* name;
    Provider provider;
    FakeReply reply;
};

class ProviderFailure : public AiFixture, public ::testing::WithParamInterface<Failure> { };

TEST_P(ProviderFailure, IsLoggedUnderItsProviderAndTheNextOneIsAsked)
{
    const Failure& f = GetParam();
    keys->set_all(ALL_KEYS);
    // Providers before the failing one give nothing usable; the one after it answers.
    bool after = false;
    for (Provider p : PROVIDERS) {
        if (p == f.provider)
            provider.answer(*path_of(p), f.reply);
        else
            provider.answer(*path_of(p), good(p, after ? "next one" : "  "));
        after = after || p == f.provider;
    }

    ask("p", std::nullopt, 100, FALLBACK);

    std::string expected = f.provider == Provider::mistral ? FALLBACK : "next one";
    EXPECT_EQ(posted(), std::vector<std::string>{expected});
    EXPECT_EQ(log_tags(), std::vector<std::string>{std::string("ask_gemini[") + provider_name(f.provider) + "]"});
}

const std::string BIG_TEXT(HTTP_MAX_BODY, 'x');

INSTANTIATE_TEST_SUITE_P(
    AiClient, ProviderFailure,
    ::testing::Values(
        Failure{"GeminiWithoutCandidates", Provider::gemini, {200, R"({"promptFeedback":{"blockReason":"OTHER"}})"}},
        Failure{"GeminiPartsEmpty", Provider::gemini, {200, R"({"candidates":[{"content":{"parts":[]}}]})"}},
        Failure{"GeminiTextNumber", Provider::gemini, {200, R"({"candidates":[{"content":{"parts":[{"text":7}]}}]})"}},
        Failure{"OpenRouterContentNull", Provider::openrouter, {200, R"({"choices":[{"message":{"content":null}}]})"}},
        Failure{"OpenRouterNoChoices", Provider::openrouter, {200, R"({"choices":[]})"}},
        Failure{"OpenRouterNotJson", Provider::openrouter, {200, "<html>sk-or-SECRET-111 is wrong</html>"}},
        Failure{"OpenRouterNotUtf8",
                Provider::openrouter,
                {200,
                 R"({"choices":[{"message":{"content":"caf)"
                 "\xe9"
                 R"("}}]})"}},
        Failure{"OpenRouterBodyOverOneMiB", Provider::openrouter, {200, chat_reply(BIG_TEXT)}},
        Failure{"GeminiKeyEchoedInError",
                Provider::gemini,
                {400, R"({"error":{"message":"API key AIza-SECRET-222 not valid"}})"}},
        Failure{"MistralUnauthorized", Provider::mistral, {401, R"({"detail":"bad key mis-SECRET-333"})"}},
        Failure{"MistralRedirect", Provider::mistral, {302, ""}}),
    [](const auto& test_info) { return std::string(test_info.param.name); });

TEST_F(AiFixture, ProviderThatNeverAnswersTimesOutAndTheNextIsAsked)
{
    settings.timeout_s = 0.5;
    keys->set_all({"sk-or-SECRET-111", "AIza-SECRET-222", ""});
    provider.answer(OPENROUTER_PATH, {200, chat_reply("too late"), true});
    provider.answer(GEMINI_PATH, good(Provider::gemini, "in time"));

    auto start = std::chrono::steady_clock::now();
    ask("p");
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    EXPECT_EQ(posted(), std::vector<std::string>{"in time"});
    EXPECT_EQ(log_tags(), std::vector<std::string>{"ask_gemini[openrouter]"});
    EXPECT_LT(took, 3.0);
}

TEST_F(AiFixture, UnreachableProviderIsALoggedFailure)
{
    settings.openrouter_url = "http://127.0.0.1:1"; // nothing listens there
    keys->set_all({"sk-or-SECRET-111", "", "mis-SECRET-333"});
    provider.answer(MISTRAL_PATH, good(Provider::mistral, "from Mistral"));

    ask("p");

    EXPECT_EQ(posted(), std::vector<std::string>{"from Mistral"});
    EXPECT_EQ(log_tags(), std::vector<std::string>{"ask_gemini[openrouter]"});
}

TEST_F(AiFixture, OnlyAMistralKeyMakesExactlyOneRequest)
{
    keys->set_all({"", "", "mis-SECRET-333"});
    provider.answer(MISTRAL_PATH, good(Provider::mistral, "hello"));

    ask("p");

    EXPECT_EQ(asked_paths(), std::vector<std::string>{MISTRAL_PATH});
    EXPECT_EQ(posted(), std::vector<std::string>{"hello"});
}

TEST_F(AiFixture, NoKeyAtAllAsksNobody)
{
    ask("p");
    EXPECT_EQ(posted(), std::vector<std::string>{});
    ask("p", std::nullopt, 100, "");
    EXPECT_EQ(posted(), std::vector<std::string>{});
    ask("p", std::nullopt, 100, FALLBACK);
    EXPECT_EQ(posted(), std::vector<std::string>{NO_KEY_LINE});
    EXPECT_EQ(NO_KEY_LINE,
              std::string("I have no AI brain yet — add a Gemini, OpenRouter or Mistral key with \"Set "
                          "API key…\" in my menu!"));
    // While the credential store has not answered, the keys may be on their way.
    keys->set_lookup_pending(true);
    ask("p", std::nullopt, 100, FALLBACK);
    EXPECT_EQ(posted().back(), "My AI keys are still loading — ask me again in a moment! 🔑");
    EXPECT_TRUE(provider.requests().empty());
    EXPECT_EQ(log_text(), "");
}

// The fallback names the providers that were asked in vain, not one that was never asked.
TEST_F(AiFixture, TheFallbackNamesTheProvidersThatFailed)
{
    const std::string line = "my brain couldn't reach {provider}.";
    const struct {
        KeySet keys;
        std::string said;
    } cases[] = {
        {{"sk-or-SECRET-111", "", ""}, "my brain couldn't reach OpenRouter."},
        {{"sk-or-SECRET-111", "", "mis-SECRET-333"}, "my brain couldn't reach OpenRouter or Mistral."},
        {ALL_KEYS, "my brain couldn't reach OpenRouter, Gemini or Mistral."},
    };
    provider.answer(OPENROUTER_PATH, {429, R"({"error":"rate limited"})"});
    provider.answer(GEMINI_PATH, {500, "oops"});
    for (const auto& c : cases) {
        keys->set_all(c.keys);
        ask("p", std::nullopt, 100, line);
        EXPECT_EQ(posted().back(), c.said);
    }
}

TEST_F(AiFixture, AllProvidersFailingPostsTheFallbackOrNothing)
{
    keys->set_all(ALL_KEYS);
    ask("p");
    EXPECT_EQ(posted(), std::vector<std::string>{});
    ask("p", std::nullopt, 100, FALLBACK);
    EXPECT_EQ(posted(), std::vector<std::string>{FALLBACK});
    // Unscripted paths answer 404: each provider fails in each call.
    std::vector<std::string> once{"ask_gemini[openrouter]", "ask_gemini[gemini]", "ask_gemini[mistral]"};
    auto twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(log_tags(), twice);
}

} // namespace
