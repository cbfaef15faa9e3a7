#pragma once

#include <QClipboard>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMimeData>

#include <string>

// Puts text on the clipboard as another program would; `secret` marks it as a password manager does.
inline void copy(const std::string& text, bool secret = false)
{
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(text));
    if (secret)
        data->setData("x-kde-passwordManagerHint", "secret");
    QClipboard* clipboard = QGuiApplication::clipboard();
    bool changed = false;
    const auto watch = QObject::connect(clipboard, &QClipboard::changed, [&changed](QClipboard::Mode mode) {
        changed = changed || mode == QClipboard::Clipboard;
    });
    clipboard->setMimeData(data, QClipboard::Clipboard);
    // On Windows the change is announced by a window message, which the program's loop receives
    // later; elsewhere at once.
    const QDeadlineTimer deadline(2000);
    while (!changed && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QObject::disconnect(watch);
}
