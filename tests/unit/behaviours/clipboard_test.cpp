#include "app/bubble.h"
#include "ai/reply_text.h"
#include "behaviours/clipboard_rules.h"
#include "clipboard_copy.h"
#include "core/error_log.h"
#include "platform/clipboard_reader.h"
#include "pet_fixture.h"

namespace {

class ClipboardTest : public PetTest {
protected:
    ClipboardJudge& judge() { return root().clipboard; }
    // Copies the text, lets `after` seconds pass and polls; returns the bubble's text, or "".
    std::string poll_after(const std::string& text, double after, bool secret = false)
    {
        still_pet().close_bubble();
        copy(text, secret);
        clock.advance(after);
        judge()._poll_clipboard();
        std::string said = pet().bubble ? pet().bubble->text().toStdString() : "";
        pet().state = PetState::idle;
        return said;
    }
};

const std::string ERROR_LINE = "Copying errors again? Paste it to Claude, partner.";
const std::string SO_LINE = "Ctrl+C Ctrl+V engineer detected 🤨 (no shame, ship it)";
const std::string LINK_LINE = "A link! Hoarding tabs again, are we?";
const std::string HEFTY_LINE = "That is a HEFTY copy. Chunky. I respect it.";
const std::string ANY_LINE = "I saw what you copied. Interesting. VERY interesting.";

TEST(ClipRules, FirstTestThatHoldsDecides)
{
    struct Case {
        std::string text;
        std::vector<double> draws;
        std::string said;
    } cases[] = {
        {"https://example.com/error/404", {}, ERROR_LINE},
        {"Traceback (most recent call last)", {}, ERROR_LINE},
        {"see https://stackoverflow.com/q/1", {}, SO_LINE},
        {"HTTP://EXAMPLE.COM", {}, LINK_LINE},
        {std::string(801, 'a'), {}, HEFTY_LINE},
        {std::string(800, 'a'), {0.1}, ANY_LINE},
        {std::string(800, 'a'), {0.2}, ""},
        // 801 characters in 1602 bytes: characters are counted, not bytes.
        {[] {
             std::string s;
             for (int i = 0; i < 801; ++i)
                 s += "é";
             return s;
         }(),
         {},
         HEFTY_LINE},
        {[] {
             std::string s;
             for (int i = 0; i < 500; ++i)
                 s += "é";
             return s;
         }(),
         {0.9},
         ""},
    };
    for (const auto& c : cases) {
        ScriptedRng rng;
        rng.reals.assign(c.draws.begin(), c.draws.end());
        const ClipVerdict v = judge_clip(c.text, false, rng);
        EXPECT_EQ(v.kind == ClipVerdict::Kind::line ? v.text : "", c.said) << c.text.substr(0, 40);
    }
}

TEST(ClipRules, ErrorsGoToTheAiWithTheirFirst120Characters)
{
    ScriptedRng rng;
    std::string text = "error: ";
    for (int i = 0; i < 200; ++i)
        text += "ü";
    const ClipVerdict v = judge_clip(text, true, rng);
    ASSERT_EQ(v.kind, ClipVerdict::Kind::ai);
    EXPECT_EQ(v.text, "He just copied an error message: \"" + first_code_points(text, 120) + "\". React to that.");
    EXPECT_EQ(code_points(first_code_points(text, 120)), 120u);
}

TEST_F(ClipboardTest, JudgesOnlyNewTextsAMinuteApartWhileTheCrabIsFree)
{
    copy("already there before the start");
    judge()._poll_clipboard(); // the first text is only remembered
    struct Step {
        std::string text;
        double after;
        PetState state;
        std::vector<double> draws;
        bool secret;
        std::string said;
    } steps[] = {
        {"abc", 61, PetState::idle, {}, false, ""},                 // 3 characters: never
        {"http://a", 1, PetState::idle, {}, false, LINK_LINE},      // 4 or more: judged
        {"http://b", 59, PetState::idle, {}, false, ""},            // too soon after the last comment
        {"http://b", 61, PetState::idle, {}, false, ""},            // the same text: no change
        {"http://a", 0.5, PetState::walking, {}, false, LINK_LINE}, // A, B, A again: judged again
        {"plain words", 61, PetState::idle, {0.5}, false, ""},      // the draw fails: clip_said stays
        {"other words", 1, PetState::idle, {0.1}, false, ANY_LINE}, // so the next may speak at once
        {"error here", 61, PetState::napping, {}, false, ""},       // a busy crab says nothing
        {"error hunter2", 61, PetState::idle, {}, true, ""},        // secrets are never looked at
        {"http://c", 1, PetState::playing, {}, false, ""},
    };
    for (const auto& s : steps) {
        rng.reals.assign(s.draws.begin(), s.draws.end());
        pet().state = s.state;
        EXPECT_EQ(poll_after(s.text, s.after, s.secret), s.said) << s.text;
        if (s.secret) {
            EXPECT_NE(judge().clip_last, s.text);
        }
    }
}

TEST_F(ClipboardTest, ACopyTooLargeToReadIsHeftyWhateverItHolds)
{
    TempDir logs;
    set_log_file(logs / "pinchlet.log");
    copy("start");
    judge()._poll_clipboard();
    // An error message, a link and a Stack Overflow snippet: too large to be read, so none counts.
    std::string huge = "https://stackoverflow.com error ";
    huge.resize(CLIP_MAX_BYTES + 1, 'x');
    EXPECT_EQ(poll_after(huge, 61, false), HEFTY_LINE);
    EXPECT_EQ(judge().clip_last, "") << "the text was not kept";
    // Another large copy is new again; a small one after it is judged as usual.
    huge.back() = 'y';
    EXPECT_EQ(poll_after(huge, 61, false), HEFTY_LINE);
    EXPECT_EQ(poll_after("http://a", 61, false), LINK_LINE);
    EXPECT_EQ(logs.read("pinchlet.log"), "") << "a large copy is no error";
    set_log_file({});
}

TEST_F(ClipboardTest, TextIsReadOnlyAfterTheClipboardChanged)
{
    copy("first");
    judge()._poll_clipboard();
    judge().clip_last = "forgotten";
    clock.advance(61);
    judge()._poll_clipboard(); // no change reported: the clipboard is not read
    EXPECT_EQ(judge().clip_last, "forgotten");
}

TEST_F(ClipboardTest, ACopiedErrorGoesToTheAiWithTheBrainOn)
{
    copy("start");
    judge()._poll_clipboard();
    still_pet().opt_brain = true;
    clock.advance(61);
    copy("Segmentation error");
    judge()._poll_clipboard();
    EXPECT_EQ(judge().clip_said, clock.now());
    EXPECT_EQ(workers.size(), 1u); // the AI request, on a worker
    EXPECT_FALSE(pet().bubble);
}

} // namespace
