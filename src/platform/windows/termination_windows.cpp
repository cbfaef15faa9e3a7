#include "platform/termination.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <windows.h>

namespace {

QPointer<QObject> stop_context;
std::function<void()> stop_handler;

BOOL WINAPI on_console_event(DWORD)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app,
            [] {
                if (stop_context && stop_handler)
                    stop_handler();
            },
            Qt::QueuedConnection);
    return TRUE;
}

} // namespace

void on_termination_request(QObject* context, std::function<void()> stop)
{
    stop_context = context;
    stop_handler = std::move(stop);
    SetConsoleCtrlHandler(on_console_event, TRUE);
}
