#pragma once

#include <QFont>
#include <QString>

// The text as this font can lay it out: each character (with its marks and joiners) that the font
// lacks and whose fallback font reports absurd metrics for it (a negative or zero width, or a
// width or height of many lines) is left out; everything else is kept as it is. A colour emoji
// font without outlines does that under some font engines (wine's, for one): laid out as reported,
// one such emoji turns a line's width negative or a window as wide as the screen, and the words
// around it vanish.
QString drawable_text(const QString& text, const QFont& font);
