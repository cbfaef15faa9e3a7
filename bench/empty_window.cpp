// The floor of the launch figure: the least a Qt Widgets program linked like the pet does before
// its first window is on the screen. It shows one empty window of the pet's kind (frameless, on
// top, not managed by the window manager, never focused) titled "empty-window" and runs until it
// is stopped; bench/still.sh times it with map_wait beside the pet and oneko.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window(nullptr,
                   Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint
                       | Qt::WindowDoesNotAcceptFocus);
    window.setWindowTitle("empty-window");
    window.resize(72, 72);
    window.show();
    return app.exec();
}
