#include "app/drawable_text.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <QTextLayout>

namespace {

// How far a character may go beyond the font's own line height, in width and in height, before
// its metrics count as absurd. Wide emoji and ideographs stay well within it.
constexpr qreal MOST_LINES = 4;

bool in_font(const QFontMetricsF& own, const QString& cluster)
{
    for (const char32_t c : cluster.toUcs4())
        if (!own.inFontUcs4(c))
            return false;
    return true;
}

// Whether the cluster, laid out alone in the font with its fallbacks, has a size that makes sense.
bool sane_metrics(const QString& cluster, const QFont& font, qreal line_height)
{
    QTextLayout probe(cluster, font);
    probe.beginLayout();
    QTextLine line = probe.createLine();
    line.setNumColumns(static_cast<int>(cluster.size()));
    probe.endLayout();
    const qreal advance = line.cursorToX(static_cast<int>(cluster.size())); // where the next character goes
    const qreal width = line.naturalTextWidth();                            // what it covers, ink included
    const qreal height = line.height();
    const qreal most = MOST_LINES * line_height;
    return advance > 0 && width > 0 && width <= most && height <= most;
}

} // namespace

QString drawable_text(const QString& text, const QFont& font)
{
    QFont alone = font; // the font itself, without the fallbacks that cover what it lacks
    alone.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoFontMerging));
    const QFontMetricsF own(alone);
    QString kept;
    kept.reserve(text.size());
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = clusters.toNextBoundary(); end != -1; end = clusters.toNextBoundary()) {
        const QString cluster = text.mid(start, end - start);
        // Line breaks and other characters that draw nothing by themselves are kept as they are.
        if (!QChar::isPrint(cluster.toUcs4().front()) || in_font(own, cluster)
            || sane_metrics(cluster, font, own.height()))
            kept += cluster;
        start = end;
    }
    return kept;
}
