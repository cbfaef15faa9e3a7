// Text from outside (AI replies, window titles, server bodies) shown in bubbles and written to the log.
#include "core/utf8_text.h"

#include <gtest/gtest.h>

namespace {

const std::string RLO = "\u202e", LRE = "\u202a", PDF = "\u202c", LRI = "\u2066", PDI = "\u2069";
const std::string C1_CSI = "\u009b", NEL = "\u0085";

TEST(CleanShownText, RemovesControlsAndBidiOverridesKeepingLineBreaks)
{
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"plain text, ünïcödé 🦀", "plain text, ünïcödé 🦀"},
        {"two\nlines", "two\nlines"},
        {"crlf\r\nline", "crlf\nline"},
        {"bell\a esc\x1b[31mred\x1b[0m nul" + std::string(1, '\0') + "end", "bell esc[31mred[0m nulend"},
        {"del\x7f c1" + C1_CSI + "x", "del c1x"},
        {"next" + NEL + "line", "next\nline"},
        {"tab\there", "tab here"},
        {"evil " + RLO + "txt.exe" + PDF + " " + LRE + "a" + LRI + "b" + PDI, "evil txt.exe ab"},
        {"all the bidi marks \u202a\u202b\u202c\u202d\u202e\u2066\u2067\u2068\u2069 gone", "all the bidi marks  gone"},
        {"bad \xff utf8", "bad \uFFFD utf8"},
        {"kept: \u200d joiner, \u00a0 nbsp", "kept: \u200d joiner, \u00a0 nbsp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clean_shown_text(c.in), c.out) << c.in;
}

TEST(CleanShownText, OnOneLineTheLineBreaksBecomeSpaces)
{
    EXPECT_EQ(clean_shown_text("Ann\nBob\r\nCy", false), "Ann Bob Cy");
    EXPECT_EQ(clean_shown_text("Ann\nBob", true), "Ann\nBob");
    EXPECT_EQ(clean_shown_text("Ann" + NEL + "Bob\rCy", false), "Ann Bob Cy");
}

TEST(EscapeForLog, ControlsBidiAndBadBytesAreWrittenAsEscapes)
{
    EXPECT_EQ(escape_for_log("ok ünï 🦀"), "ok ünï 🦀");
    EXPECT_EQ(escape_for_log("a\tb\rc\x1b[0m\x7f"), "a\\tb\\rc\\x1b[0m\\x7f");
    EXPECT_EQ(escape_for_log("c1" + C1_CSI + " rlo" + RLO + " lri" + LRI), "c1\\u009b rlo\\u202e lri\\u2066");
    EXPECT_EQ(escape_for_log("bad \xff\xc3"), "bad \\xff\\xc3");
    EXPECT_EQ(escape_for_log("one\ntwo", false), "one\\ntwo");
}

TEST(EscapeForLog, KeptLineBreaksCannotStartAForgedEntry)
{
    EXPECT_EQ(escape_for_log("HTTP 500: oops\n\n[2026-01-01 00:00:00] tick\nforged"),
              "HTTP 500: oops\n\n\\x5b2026-01-01 00:00:00] tick\nforged");
    EXPECT_EQ(escape_for_log("[starts with a bracket"), "\\x5bstarts with a bracket");
    EXPECT_EQ(escape_for_log("in [the] middle\n  indented [ok]"), "in [the] middle\n  indented [ok]");
}

TEST(ShortenText, KeepsWithinTheCharactersAndLinesMarkingTheCut)
{
    const struct {
        std::string in;
        std::size_t chars, lines;
        std::string out;
    } cases[] = {
        {"1.7", 5, SIZE_MAX, "1.7"},
        {"12345", 5, SIZE_MAX, "12345"},                  // exactly at the bound
        {"123456", 5, SIZE_MAX, "1234…"},                 // the mark counts as one
        {"ab cdef", 4, SIZE_MAX, "ab…"},                  // no space before the mark
        {"🦀🦀🦀🦀", 3, SIZE_MAX, "🦀🦀…"}, // characters, not bytes
        {"one\ntwo\nthree", 100, 2, "one\ntwo…"},         // lines
        {"one\n\n\nfour", 100, 2, "one…"},                // empty lines count
        {"one\ntwo", 100, 2, "one\ntwo"},
        {"bad \xff\xff\xff", 6, SIZE_MAX, "bad \xff…"}, // ill-formed bytes count one each
        {"abc", 0, SIZE_MAX, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shorten_text(c.in, c.chars, c.lines), c.out) << c.in;
    EXPECT_EQ(shorten_text(std::string(5000, '9'), 32).size(), 31 + std::string("…").size());
}

} // namespace
