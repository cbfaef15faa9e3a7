#pragma once

#include <QObject>
#include <QTimer>

#include <string>

#include "platform/wayland/sway_ipc_connection.h"
#include "platform/wayland/window_source.h"

// sway's windows (and those of compositors that speak its IPC), from its socket ($SWAYSOCK): the
// whole tree is asked for when the pet starts and again after each window or workspace event it
// subscribes to, one question at a time; a still desktop sends and is asked nothing. sway tells
// of no window moved or resized (a floating one dragged, a tiled one resized): the tree is also
// asked for whenever the window tops are read, which the pet does each second while it stands
// on one. A sway that
// does not answer within `timeout_ms`, or whose connection ends, leaves the pet with the X11
// windows, logged once; an answer that is not a tree is logged once and ignored.
class SwayIpcWindows : public QObject, public WindowSource {
public:
    explicit SwayIpcWindows(std::string socket_path, int timeout_ms = 3000);
    void start(Told told, Notice notice) override;
    bool tells_moves() const override { return false; }
    void refresh() override;

private:
    void ask();
    void take(const I3IpcFrame& frame);
    void take_tree(const std::string& payload);
    void silent();
    void lost(const std::string& why);
    void log_once(bool& logged, const std::string& text);

    std::string path_;
    int timeout_ms_;
    Told told_;
    SwayIpcConnection connection_;
    QTimer answer_due_;
    bool asking_ = false, ask_again_ = false;
    bool live_logged_ = false, silent_logged_ = false, malformed_logged_ = false;
};
