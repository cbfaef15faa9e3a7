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
    // The window itself is transparent; only what is painted shows.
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

void keep_inactive(QWidget*)
{
    // The window flags ask for it already (no focus).
}

std::uintptr_t keyboard_window()
{
    return 0; // the pet's windows never take the keyboard here
}

void give_back_keyboard(std::uintptr_t)
{
}

void keep_behind(QWidget*, QWidget* dialog)
{
    // Both float at the same level: the dialog ordered to the front stays in front.
    dialog->raise();
}
