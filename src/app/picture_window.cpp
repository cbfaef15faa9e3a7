#include "app/picture_window.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <map>

#include "app/dialog_front.h"
#include "platform/window_look.h"

Qt::WindowFlags pet_window_flags()
{
    // A tool window: showing one leaves an open menu open (a toolkit closes its pop-ups when an
    // ordinary window shows), and keeps it out of the taskbar.
    return Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint
        | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint;
}

void popup_menu(QMenu* menu, QPoint at)
{
    const std::uintptr_t before = keyboard_window();
    // The system passes the keyboard on once the menu is gone, after its last signal.
    QObject::connect(menu, &QMenu::aboutToHide, menu, [before] {
        QTimer::singleShot(0, QCoreApplication::instance(), [before] { give_back_keyboard(before); });
    });
    // A bubble that shows while the menu is open (a companion's line, a reply) stays beneath it.
    keep_in_front_of_pet(*menu);
    menu->popup(at);
}

void make_pet_window(QWidget& win)
{
    win.setWindowTitle("pinchlet-pet");
    win.setAttribute(Qt::WA_ShowWithoutActivating);
    win.setAttribute(Qt::WA_MacAlwaysShowToolWindow);
}

PictureWindow::PictureWindow(QWidget* owner, int width, int height, Clicks clicks)
    : QWidget(owner,
              pet_window_flags() | (clicks == Clicks::pass_through ? Qt::WindowTransparentForInput : Qt::Widget)),
      image_(width, height, QImage::Format_ARGB32_Premultiplied)
{
    make_pet_window(*this);
    setFixedSize(width, height);
    background_ = QColor(QString::fromStdString(make_transparent(this)));
    if (!background_.isValid())
        background_ = Qt::transparent;
    image_.fill(background_);
    keep_inactive(this);
}

void PictureWindow::show_cells(const SpriteGrid& rows, const Palette& palette, int scale)
{
    ++repaints_;
    auto it = std::find_if(frames_.begin(), frames_.end(),
                           [&](const Frame& f) { return f.scale == scale && f.rows == rows && f.palette == palette; });
    if (it != frames_.end()) {
        std::rotate(it, it + 1, frames_.end()); // the most recent last
    } else {
        if (frames_.size() == KEPT_FRAMES)
            frames_.erase(frames_.begin());
        frames_.push_back(
            {rows, palette, scale, paint_cells(rows, palette, scale), sprite_cells::_grid_rects(rows, scale)});
    }
    const Frame& frame = frames_.back();
    image_ = frame.image;
    // The picture first, so that what the new shape uncovers shows the new picture.
    if (!hand_picture_to_system(this, image_))
        update();
    shape_window(this, frame.rects);
}

bool PictureWindow::set_picture_size(int width, int height)
{
    if (image_.size() == QSize(width, height))
        return false;
    setFixedSize(width, height);
    image_ = QImage(width, height, image_.format());
    image_.fill(background_);
    frames_.clear();
    return true;
}

QImage PictureWindow::paint_cells(const SpriteGrid& rows, const Palette& palette, int scale) const
{
    QImage image(image_.size(), image_.format());
    image.fill(background_);
    std::map<char, QColor> colours;
    for (const auto& [cell, name] : palette)
        colours.emplace(cell, QColor(QString::fromStdString(name)));
    QPainter painter(&image);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(rows[r].size()); ++c)
            if (auto colour = colours.find(rows[r][c]); colour != colours.end())
                painter.fillRect(c * scale, r * scale, scale, scale, colour->second);
    return image;
}

void PictureWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, image_);
}

void PictureWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && pressed)
        pressed(event->position().toPoint());
    else if (event->button() == Qt::RightButton && menu_requested)
        menu_requested();
}

void PictureWindow::mouseMoveEvent(QMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton) && dragged)
        dragged(event->globalPosition().toPoint());
}

void PictureWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && released)
        released(event->modifiers());
}
