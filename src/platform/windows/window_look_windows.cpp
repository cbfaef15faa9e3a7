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
    // Every pixel of exactly the key colour is not shown, and clicks pass through it.
    HWND hwnd = reinterpret_cast<HWND>(win->winId());
    LONG style = GetWindowLongW(hwnd, GWL_EXSTYLE);
    SetWindowLongW(hwnd, GWL_EXSTYLE, style | WS_EX_LAYERED);
    if (SetLayeredWindowAttributes(hwnd, RGB(0xff, 0x00, 0xff), 0, LWA_COLORKEY))
        return "#ff00ff";
    return "#1d1c1a";
}

void shape_window(QWidget*, const std::vector<ShapeRect>&)
{
}

void move_window(QWidget* win, int x, int y)
{
    win->move(x, y);
}
