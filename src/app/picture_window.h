#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

#include "core/sprites.h"

// A borderless, always-on-top window that shows pixel art and nothing else: its background is
// made transparent (or shaped away) so that only the coloured cells show.
class PictureWindow : public QWidget {
public:
    PictureWindow(QWidget* owner, int width, int height);

    // Paints rows of cells at `scale` px in the palette's colours, then clips the window to them.
    void show_cells(const SpriteGrid& rows, const Palette& palette, int scale);
    // How often show_cells has painted: a cheap way to see that unchanged pictures are skipped.
    long long repaints() const { return repaints_; }

    // Pointer events of the primary and secondary buttons, in the window's own coordinates.
    std::function<void(QPoint local)> pressed;
    std::function<void()> dragged;
    std::function<void(Qt::KeyboardModifiers)> released;
    std::function<void()> menu_requested;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor background_;
    QImage image_;
    long long repaints_ = 0;
};

// The window flags of every borderless window of the pet: no frame, not managed, on top.
Qt::WindowFlags pet_window_flags();
