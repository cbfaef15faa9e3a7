// Prints the user's idle time in seconds as this system's desktop tells it to the pet: for tests
// that compare it with what a compositor says, in a process of its own on the display and
// session bus its environment names.
#include <QCoreApplication>

#include <cstdio>

#include "platform/desktop.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const auto desktop = make_desktop();
    std::printf("%.3f\n", desktop->idle_seconds());
    return 0;
}
