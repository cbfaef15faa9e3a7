#pragma once

#include <QFont>
#include <QString>

#include <cstdint>

// A TrueType font made for a test: it holds ✨, ⚽ and 💤, each with the metrics given, in font
// units of 1/16 em, the way a broken font reports them.
struct MadeFontMetrics {
    std::uint16_t advance = 16;  // each glyph's advance (16: one em)
    std::int16_t adjustment = 0; // added to that advance by the font's kerning feature
    std::int16_t ascender = 12;  // the font's ascent (its descent is a quarter em)
};

// The font, falling back first to such a font for what it lacks. The made font is added to the
// application under the family name given, once for each name.
QFont with_made_fallback(QFont font, const QString& family, const MadeFontMetrics& metrics);
