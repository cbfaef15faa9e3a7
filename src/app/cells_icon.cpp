#include "app/cells_icon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace {

class CellsIconEngine : public QIconEngine {
public:
    CellsIconEngine(SpriteGrid rows, Palette palette) : rows_(std::move(rows)), palette_(std::move(palette)) { }

    QIconEngine* clone() const override { return new CellsIconEngine(rows_, palette_); }
    QString key() const override { return "pinchlet-cells"; }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QImage picture = render(rect.size() * scale);
        painter->drawImage(rect, picture);
    }

    // `size` in device pixels: the toolkit asks for the size times the scale (scaledPixmap's
    // default).
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override { return QPixmap::fromImage(render(size)); }

    // Any size is drawn sharp; these are the ones a tray asks for most.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
    }

private:
    // The picture at `size` device pixels.
    QImage render(QSize size) const
    {
        QImage out(size.expandedTo({1, 1}), QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        const int cols = rows_.empty() ? 0 : static_cast<int>(rows_.front().size());
        const int count = static_cast<int>(rows_.size());
        if (cols == 0 || count == 0)
            return out;
        const int cell = std::max(1, std::min(out.width() / cols, out.height() / count));
        QImage cells(cols * cell, count * cell, QImage::Format_ARGB32_Premultiplied);
        cells.fill(Qt::transparent);
        {
            QPainter painter(&cells);
            for (int r = 0; r < count; ++r)
                for (int c = 0; c < static_cast<int>(rows_[r].size()); ++c)
                    if (auto colour = palette_.find(rows_[r][c]); colour != palette_.end())
                        painter.fillRect(c * cell, r * cell, cell, cell,
                                         QColor(QString::fromStdString(colour->second)));
        }
        if (cells.width() > out.width() || cells.height() > out.height())
            cells = cells.scaled(out.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter painter(&out);
        painter.drawImage((out.width() - cells.width()) / 2, (out.height() - cells.height()) / 2, cells);
        return out;
    }

    SpriteGrid rows_;
    Palette palette_;
};

} // namespace

QIcon cells_icon(const SpriteGrid& rows, const Palette& palette)
{
    return QIcon(new CellsIconEngine(rows, palette));
}
