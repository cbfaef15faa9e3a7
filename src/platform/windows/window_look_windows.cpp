#include "platform/window_look.h"

#include <QWidget>

void prepare_toolkit()
{
}

void init_window_shaping()
{
}

bool shaping_on()
{
    return false;
}

std::string make_transparent(QWidget* win)
{
    // A layered window with per-pixel alpha: only what is painted shows, and clicks pass through
    // the transparent pixels. (A colour key does not last: the toolkit takes the layered style
    // off an opaque frameless window each time it draws it.)
    win->setAttribute(Qt::WA_TranslucentBackground);
    return "transparent";
}

void shape_window(QWidget*, const std::vector<ShapeRect>&)
{
}

bool hand_picture_to_system(QWidget*, const QImage&)
{
    return false;
}

void move_window(QWidget* win, int x, int y)
{
    win->move(x, y);
}

void keep_behind(QWidget*, QWidget* dialog)
{
    // Both are topmost windows: the dialog brought to the top of them stays in front.
    dialog->raise();
}
