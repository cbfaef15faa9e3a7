#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/i3_ipc_frames.h"

// A connection to sway's IPC socket that never blocks the GUI thread: messages go out as the
// socket takes them, and each whole frame that comes in is handed to `frame`. `closed` is told,
// once, why the connection ended: sway went away, or its bytes were not i3-ipc.
class SwayIpcConnection : public QObject {
public:
    using Frame = std::function<void(I3IpcFrame)>;
    using Closed = std::function<void(const std::string&)>;

    SwayIpcConnection(Frame frame, Closed closed);
    ~SwayIpcConnection() override;
    SwayIpcConnection(const SwayIpcConnection&) = delete;
    SwayIpcConnection& operator=(const SwayIpcConnection&) = delete;

    // Connects to the socket at `path`; empty text when it did, else why not.
    std::string open(const std::string& path);
    void send(std::uint32_t type, std::string_view payload);
    bool connected() const { return fd_ >= 0; }

private:
    void take();
    void flush();
    void close(const std::string& why);

    Frame frame_;
    Closed closed_;
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> readable_, writable_;
    I3IpcReader reader_;
    std::string out_;
};
