// The floor of the launch figure: the least a Qt Widgets program linked like the pet does before
// its first window is on the screen. It shows one empty frameless window titled "empty-window"
// and runs until it is stopped; bench/still.sh times it with map_wait beside the pet and oneko.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint);
    window.setWindowTitle("empty-window");
    window.resize(72, 72);
    window.show();
    return app.exec();
}
