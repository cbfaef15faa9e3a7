#pragma once

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QObject>

#include <functional>

// Runs `done` on the GUI thread with the reply once the call has answered or timed out, guarded
// under `tag`; never while `context` is gone.
void on_bus_reply(QObject* context, const QDBusPendingCall& call, const char* tag,
                  std::function<void(const QDBusMessage&)> done);
