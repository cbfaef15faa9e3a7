#include "platform/wayland/bus_reply.h"

#include <QDBusPendingCallWatcher>

#include "platform/wayland/window_source.h"

void on_bus_reply(QObject* context, const QDBusPendingCall& call, const char* tag,
                  std::function<void(const QDBusMessage&)> done)
{
    auto* watch = new QDBusPendingCallWatcher(call, context);
    QObject::connect(watch, &QDBusPendingCallWatcher::finished, context,
                     [watch, tag, done = std::move(done)](QDBusPendingCallWatcher*) {
                         watch->deleteLater();
                         source_guarded(tag, [&] { done(watch->reply()); });
                     });
}
