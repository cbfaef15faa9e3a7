#include "platform/termination.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QSessionManager>

#include <windows.h>

namespace {

QPointer<QObject> stop_context;
std::function<void()> stop_handler;

void stop_now()
{
    if (stop_context && stop_handler)
        stop_handler();
}

BOOL WINAPI on_console_event(DWORD)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &stop_now, Qt::QueuedConnection);
    return TRUE;
}

} // namespace

void on_termination_request(QObject* context, std::function<void()> stop)
{
    stop_context = context;
    stop_handler = std::move(stop);
    SetConsoleCtrlHandler(on_console_event, TRUE);
    // A windowed program has no console: the end of the session (log-off, shut-down) comes as a
    // request to save, on the GUI thread; the process may be ended right after it.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QObject::connect(gui, &QGuiApplication::commitDataRequest, context, [](QSessionManager&) { stop_now(); });
}
