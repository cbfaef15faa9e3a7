// How a provider's reply text becomes the line the pet says.
#include "ai_fixture.h"

namespace {

struct Posting {
    const char* name;
    std::string reply;
    std::string said;
};

std::string repeat(const std::string& piece, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += piece;
    return out;
}

class ReplyPosting : public AiFixture, public ::testing::WithParamInterface<Posting> { };

TEST_P(ReplyPosting, ReplyIsCleanedAndCut)
{
    keys->set_all({"", "", "mis-SECRET-333"});
    provider.answer(MISTRAL_PATH, {200, chat_reply(GetParam().reply)});

    ask("p");

    EXPECT_EQ(posted(), std::vector<std::string>{GetParam().said});
    EXPECT_EQ(log_text(), "");
}

INSTANTIATE_TEST_SUITE_P(
    AiClient, ReplyPosting,
    ::testing::Values(Posting{"QuotedSentenceBetweenLineBreaks", "\n\"You again? Back to work!\"\n",
                              "You again? Back to work!"},
                      Posting{"SpaceInsideQuotesStays", "\" word \"", " word "},
                      Posting{"ManyQuotesAtBothEnds", "\"\"\"Hi\"\" there\"\"\"", "Hi\"\" there"},
                      Posting{"TypographicQuotesKept", "\u201cNice code\u201d \u00abmerci\u00bb",
                              "\u201cNice code\u201d \u00abmerci\u00bb"},
                      Posting{"LinesJoined", "line one\r\nline two\n\n\tline three ", "line one line two line three"},
                      Posting{"UnicodeWhiteSpace", "a\u00a0b\u2003c\u3000d\u2028e\u0085f\u202fg", "a b c d e f g"},
                      Posting{"NonSpacesKept", "zero\u200bwidth\u2060joiner", "zero\u200bwidth\u2060joiner"},
                      Posting{"TwoHundredFortyKeptWhole", repeat("\u00e9", 240), repeat("\u00e9", 240)},
                      Posting{"TwoHundredFortyOneCut", repeat("\u00e9", 241), repeat("\u00e9", 240)},
                      Posting{"CutCountsCharactersNotBytes", repeat("\U0001F980", 250), repeat("\U0001F980", 240)},
                      Posting{"CutAfterCleaning", "\"" + repeat("ab ", 100) + "\"", repeat("ab ", 80)}),
    [](const auto& test_info) { return std::string(test_info.param.name); });

} // namespace
