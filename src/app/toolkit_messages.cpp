#include "app/toolkit_messages.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>

#include "core/error_log.h"

namespace {

const char* kind_of(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "message";
}

// Standard error is appended to the log: one write per entry keeps it whole beside the pet's own.
void as_log_entry(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const std::string text =
        std::string(kind_of(type)) + ": " + qFormatLogMessage(type, context, message).toUtf8().toStdString();
    const std::string entry = log_entry("qt", text);
    std::fwrite(entry.data(), 1, entry.size(), stderr);
    std::fflush(stderr);
}

} // namespace

void tag_toolkit_messages_in_log()
{
    qInstallMessageHandler(as_log_entry);
}
