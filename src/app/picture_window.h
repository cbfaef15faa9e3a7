#pragma once

#include <QImage>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <vector>

#include "core/sprites.h"

class QMenu;

// Every window of the pet (the crab, critters, the ball, the Z's, confetti): borderless, always on
// top, never focused, in no taskbar or pager, titled "pinchlet-pet", showing pixel art and nothing
// else: its background is made transparent (or shaped away) so that only the coloured cells show.
// It is moved with the system's cheapest move (move_window).
class PictureWindow : public QWidget {
public:
    // Whether clicks on the window reach it or the window beneath it.
    enum class Clicks { taken, pass_through };

    PictureWindow(QWidget* owner, int width, int height, Clicks clicks = Clicks::taken);

    // Paints rows of cells at `scale` px in the palette's colours, then clips the window to them.
    // The last few pictures shown are kept, painted and with their shape: a window that shows
    // them in turn (the steps of a walk) paints each once.
    void show_cells(const SpriteGrid& rows, const Palette& palette, int scale);
    // The window at another size: the pictures shown so far are dropped, and the next show_cells
    // paints one of the new size. Whether the size changed.
    bool set_picture_size(int width, int height);
    // How often show_cells has painted: a cheap way to see that unchanged pictures are skipped.
    long long repaints() const { return repaints_; }

    // Pointer events of the primary and secondary buttons: where in the window the button went
    // down, and where on the screen the pointer is while it drags.
    std::function<void(QPoint local)> pressed;
    std::function<void(QPoint global)> dragged;
    std::function<void(Qt::KeyboardModifiers)> released;
    std::function<void()> menu_requested;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Frame {
        SpriteGrid rows;
        Palette palette;
        int scale;
        QImage image;
        std::vector<ShapeRect> rects;
    };
    static constexpr std::size_t KEPT_FRAMES = 8;

    QImage paint_cells(const SpriteGrid& rows, const Palette& palette, int scale) const;

    QColor background_;
    QImage image_;
    std::vector<Frame> frames_; // the most recent last
    long long repaints_ = 0;
};

// The window flags of every borderless window of the pet: no frame, not managed, on top.
// Shows a menu of the pet's at `at`; once it has closed, the keyboard is with the window that had
// it before, never with one of the pet's windows.
void popup_menu(QMenu* menu, QPoint at);

Qt::WindowFlags pet_window_flags();
// What every such window is besides: titled "pinchlet-pet", shown without taking the focus, and
// shown while another program is active too.
void make_pet_window(QWidget& win);
