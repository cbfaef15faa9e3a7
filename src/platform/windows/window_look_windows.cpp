#include "platform/window_look.h"

#include <QWidget>

#include <windows.h>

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

void keep_inactive(QWidget* win)
{
    // The toolkit's "does not accept focus" leaves a Windows window activatable: by a click, and
    // by the system when a menu or dialog the window owns closes.
    const auto hwnd = reinterpret_cast<HWND>(win->winId());
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, GetWindowLongPtrW(hwnd, GWL_EXSTYLE) | WS_EX_NOACTIVATE);
}

std::uintptr_t keyboard_window()
{
    return reinterpret_cast<std::uintptr_t>(GetForegroundWindow());
}

void give_back_keyboard(std::uintptr_t window)
{
    const auto previous = reinterpret_cast<HWND>(window);
    const HWND now = GetForegroundWindow();
    if (previous && now && now != previous && IsWindow(previous)
        && (GetWindowLongPtrW(now, GWL_EXSTYLE) & WS_EX_NOACTIVATE))
        SetForegroundWindow(previous);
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
