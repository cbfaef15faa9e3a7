#pragma once

#include <QCoreApplication>

// The one Qt application object of a test program that needs an event loop but no windows (the
// session bus's replies, timers); made at its first use and kept to the program's end.
inline QCoreApplication& core_app()
{
    static int argc = 1;
    static char name[] = "pinchlet-test";
    static char* argv[] = {name, nullptr};
    static auto* instance = new QCoreApplication(argc, argv);
    return *instance;
}
