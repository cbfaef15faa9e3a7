#include "app/bubble.h"

#include <QPainter>
#include <QTextLine>

#include <algorithm>
#include <cmath>

#include "app/drawable_text.h"
#include "app/picture_window.h"
#include "platform/window_look.h"

namespace {
constexpr int BORDER = 1;
}

Bubble::Style Bubble::pet_style()
{
    QFont font("Segoe UI");
    font.setPointSize(9);
    font.setBold(true);
    return {QColor("#FAF9F5"), QColor("#3D3929"), font, 210, QMargins(9, 5, 9, 5)};
}

Bubble::Bubble(QWidget* owner, const QString& text, const Style& style)
    : QWidget(owner, pet_window_flags()), text_(text), style_(style)
{
    make_pet_window(*this);

    // Lay the text out once: each paragraph wrapped at the wrap width; the bubble is as wide as
    // its widest line. A character whose font reports absurd metrics is left out (a bitmap colour
    // font under wine reports widths of millions of pixels, either sign: one emoji would leave a
    // bubble as narrow as its padding, the words beside it unseen). Whatever a font says, a
    // wrapped line is never wider than the wrap width: a window of millions of pixels ends the
    // program.
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    qreal y = 0;
    qreal widest = 0;
    for (const QString& paragraph : drawable_text(text, style.font).split('\n')) {
        auto layout = std::make_unique<QTextLayout>(paragraph, style.font);
        layout->setTextOption(option);
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(style.wrap_width);
            line.setPosition(QPointF(0, y));
            y += line.height();
            widest = std::max(widest, std::clamp(line.naturalTextWidth(), 0.0, qreal(style.wrap_width)));
        }
        layout->endLayout();
        paragraphs_.push_back(std::move(layout));
    }
    const QMargins& pad = style.padding;
    text_height_ = static_cast<int>(std::ceil(y));
    setFixedSize(static_cast<int>(std::ceil(widest)) + pad.left() + pad.right() + 2 * BORDER,
                 text_height_ + pad.top() + pad.bottom() + 2 * BORDER);
    keep_inactive(this);
}

void Bubble::limit_height(int max_height)
{
    const int frame = style_.padding.top() + style_.padding.bottom() + 2 * BORDER;
    int fits = 0;
    for (const auto& layout : paragraphs_)
        for (int i = 0; i < layout->lineCount(); ++i) {
            const int bottom = static_cast<int>(std::ceil(layout->lineAt(i).rect().bottom()));
            if (fits == 0 || bottom + frame <= max_height)
                fits = std::max(fits, bottom);
        }
    if (fits + frame == height())
        return;
    text_height_ = fits;
    setFixedHeight(fits + frame);
    update();
}

Bubble::~Bubble() = default;

void Bubble::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), style_.background);
    painter.setPen(QPen(style_.text, BORDER));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(style_.text);
    const QPointF origin(BORDER + style_.padding.left(), BORDER + style_.padding.top());
    painter.setClipRect(QRectF(origin, QSizeF(width(), text_height_))); // lines left out stay out
    for (const auto& layout : paragraphs_)
        layout->draw(&painter, origin);
}
