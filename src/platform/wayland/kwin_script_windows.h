#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>

#include <filesystem>
#include <memory>

#include "platform/wayland/window_source.h"

class QDBusMessage;

// KWin's windows, told by a script of the pet's own (packaging/kwin/windows.js, built into the
// program) that the pet loads into KWin over the session bus when it starts, and again when KWin
// comes back, and unloads when it goes: the script calls the pet's Update method with the whole
// list after every change. A KWin that does not answer within `timeout_ms` leaves the pet with
// the X11 windows, logged once. The script file is written to `script_dir`.
class KWinScriptWindows : public QObject, public WindowSource {
public:
    KWinScriptWindows(std::filesystem::path script_dir, QDBusConnection bus = QDBusConnection::sessionBus(),
                      int timeout_ms = 3000);
    ~KWinScriptWindows() override;
    void start(Told told, Notice notice) override;

private:
    class Receiver;
    void load();
    void unload();
    void run(int id, bool older_path);
    void failed(const std::string& step, const QDBusMessage& reply);

    std::filesystem::path script_;
    QDBusConnection bus_;
    int timeout_ms_;
    Told told_;
    std::unique_ptr<Receiver> receiver_;
    QDBusServiceWatcher kwin_;
    bool loaded_ = false, failure_logged_ = false, live_logged_ = false;
};
