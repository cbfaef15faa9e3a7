#include <QFontMetricsF>

#include "app/bubble.h"
#include "app/drawable_text.h"
#include "made_font.h"
#include "pet_fixture.h"

class SpeechTest : public PetTest { };

TEST_F(SpeechTest, BubbleBesideThePetAndWithinTheScreen)
{
    Pet& p = pet();
    p.x = 300.7;
    p.y = 400.2;
    p.say("hello there");
    ASSERT_TRUE(p.bubble);
    const int bh = p.bubble->height();
    EXPECT_EQ(p.bubble->pos(), QPoint(376, static_cast<int>(400.2 - bh + 10)));

    // Near the right edge it goes to the left of the pet; near the top it is held at 0.
    p.x = p.monitor().width - 80;
    p.y = 5;
    p.move_bubble();
    EXPECT_EQ(p.bubble->x(), static_cast<int>(p.x - p.bubble->width() - 4));
    EXPECT_EQ(p.bubble->y(), 0);
    EXPECT_EQ(beeper.beeps, (std::vector<std::pair<int, int>>{{660, 25}}));
}

TEST_F(SpeechTest, WrapsAtTheWrapWidthAndKeepsLongWords)
{
    Pet& p = pet();
    p.say("short");
    const int one_line = p.bubble->height();
    EXPECT_LT(p.bubble->width(), 100);
    p.say("This sentence is certainly long enough that it has to wrap onto a second line or more.");
    EXPECT_LE(p.bubble->width(), 210 + 18 + 2);
    EXPECT_GT(p.bubble->height(), one_line);
    p.say(std::string(80, 'W'));
    EXPECT_LE(p.bubble->width(), 210 + 18 + 2);
    EXPECT_GT(p.bubble->height(), 2 * one_line) << "a word wider than the wrap width is broken, not cut";
}

// However long the text, a bubble is no taller than the monitor the pet is on, also after the pet
// has gone onto a lower one.
TEST_F(SpeechTest, NeverTallerThanItsMonitor)
{
    desktop.heads = {{0, 0, 1920, 1080}, {1920, 0, 1024, 400}};
    Pet& p = pet();
    p.say("short");
    const int one_line = p.bubble->height();
    p.x = 300;
    p.say("Hi " + std::string(5500, 'n') + "!");
    EXPECT_LE(p.bubble->height(), 1080);
    EXPECT_GT(p.bubble->height(), 1080 - one_line);
    p.x = 2500;
    p.y = 200;
    p.move_bubble();
    EXPECT_LE(p.bubble->height(), 400);
    EXPECT_GT(p.bubble->height(), 400 - one_line);
    p.x = 300;
    p.y = 900;
    p.move_bubble();
    EXPECT_GT(p.bubble->height(), 1080 - one_line) << "back on the tall monitor, more of it shows";
}

TEST_F(SpeechTest, WaveAndSilence)
{
    Pet& p = pet();
    p.wave();
    EXPECT_EQ(p.state, PetState::waving);
    EXPECT_FALSE(p.bubble) << "no text, no bubble";
    p.wave("");
    EXPECT_FALSE(p.bubble);
    p.opt_sounds = false;
    p.say("");
    EXPECT_TRUE(p.bubble) << "an empty say still opens a bubble";
    EXPECT_TRUE(beeper.beeps.empty()) << "silent with sounds off";
}

TEST_F(SpeechTest, EmojiAreDrawnInColour)
{
    Bubble bubble(nullptr, "Tentacle high-five! 🤝🦀", Bubble::pet_style());
    const QImage image = bubble.grab().toImage();
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            coloured += image.pixelColor(x, y).hsvSaturation() > 120;
    EXPECT_GT(coloured, 20) << "a colour emoji font draws the crab in colour, not as a grey glyph";
}

// What comes from outside is shown without control characters or direction overrides.
TEST_F(SpeechTest, ShownTextIsCleanedOfControlsAndOverrides)
{
    Pet& p = still_pet();
    p.say("evil\x1b[31m \u202Egnp.exe\u2066 done\x07");
    ASSERT_TRUE(p.bubble);
    EXPECT_EQ(p.bubble->text().toStdString(), "evil[31m gnp.exe done");
}

// Fonts that report absurd metrics for an emoji, as a colour bitmap font does under some font
// engines, and one that reports it plainly. Each is the fallback of the bubble's font for the emoji.
struct MisbehavingFont {
    const char* family;
    MadeFontMetrics metrics;
    bool drawable;
};
const MisbehavingFont MADE_FONTS[] = {
    {"Made Plain", {}, true},
    {"Made Negative", {.adjustment = -32000}, false},
    {"Made Zero", {.advance = 0}, false},
    {"Made Wide", {.advance = 65535}, false},
    {"Made Tall", {.ascender = 32767}, false},
};

TEST_F(SpeechTest, AnEmojiWithAbsurdMetricsIsLeftOutAndEveryWordShown)
{
    for (const auto& f : MADE_FONTS) {
        Bubble::Style style = Bubble::pet_style();
        style.font = with_made_fallback(style.font, f.family, f.metrics);
        if (f.metrics.adjustment != 0 && QFontMetricsF(style.font).horizontalAdvance("✨") > 0)
            continue; // a font engine without a shaper (Qt for Windows here) applies no kerning feature
        for (const QString words : {"Ooo!! A newer me exists — v9.9 ", "Ooo!! "}) {
            SCOPED_TRACE(f.family + (": " + words.toStdString()));
            EXPECT_EQ(drawable_text(words + "✨", style.font), f.drawable ? words + "✨" : words);
            const Bubble with(nullptr, words + "✨", style);
            const Bubble without(nullptr, words, style);
            EXPECT_EQ(with.text(), words + "✨");
            if (f.drawable) {
                EXPECT_GE(with.width(), without.width());
            } else {
                EXPECT_EQ(with.size(), without.size()) << "the bubble holds the words as they are, and no more";
            }
        }
    }
}
