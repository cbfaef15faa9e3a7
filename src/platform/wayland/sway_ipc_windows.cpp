#include "platform/wayland/sway_ipc_windows.h"

#include <QCoreApplication>

#include <utility>

#include "platform/sway_tree.h"

namespace {

const char* const X11_ONLY = ": the pet stands only on the windows of X11 programs.";

} // namespace

SwayIpcWindows::SwayIpcWindows(std::string socket_path, int timeout_ms)
    : path_(std::move(socket_path)), timeout_ms_(timeout_ms),
      connection_([this](I3IpcFrame frame) { take(frame); }, [this](const std::string& why) { lost(why); })
{
    answer_due_.setSingleShot(true);
    answer_due_.setTimerType(Qt::CoarseTimer);
    connect(&answer_due_, &QTimer::timeout, this, [this] { source_guarded("sway windows", [this] { silent(); }); });
}

void SwayIpcWindows::start(Told told, Notice)
{
    told_ = std::move(told);
    if (const std::string why = connection_.open(path_); !why.empty()) {
        log_err("desktop", "sway's IPC socket " + path_ + " cannot be reached (" + why + ")" + X11_ONLY);
        return;
    }
    connection_.send(I3_IPC_SUBSCRIBE, R"(["window","workspace"])");
    ask();
}

void SwayIpcWindows::refresh()
{
    if (connection_.connected())
        ask();
}

// One question out at a time: changes told while it is out are asked about once it is answered.
void SwayIpcWindows::ask()
{
    if (std::exchange(asking_, true)) {
        ask_again_ = true;
        return;
    }
    connection_.send(I3_IPC_GET_TREE, {});
    answer_due_.start(timeout_ms_);
}

void SwayIpcWindows::take(const I3IpcFrame& frame)
{
    if (frame.type & I3_IPC_EVENT)
        return ask();
    if (frame.type == I3_IPC_GET_TREE)
        take_tree(frame.payload);
}

void SwayIpcWindows::take_tree(const std::string& payload)
{
    answer_due_.stop();
    asking_ = false;
    auto windows = parse_sway_tree(payload, QCoreApplication::applicationPid());
    if (!windows)
        log_once(malformed_logged_, "sway's answer to GET_TREE is not a layout tree; ignored.");
    else {
        log_once(live_logged_, "sway tells the pet where the windows are.");
        told_(std::move(windows));
    }
    if (std::exchange(ask_again_, false))
        ask();
}

// The answer may still come, and is taken then.
void SwayIpcWindows::silent()
{
    told_(std::nullopt);
    log_once(silent_logged_, "sway did not tell the windows within " + std::to_string(timeout_ms_) + " ms" + X11_ONLY);
}

void SwayIpcWindows::lost(const std::string& why)
{
    answer_due_.stop();
    told_(std::nullopt);
    log_err("desktop", "sway's IPC connection ended (" + why + ")" + X11_ONLY);
}

void SwayIpcWindows::log_once(bool& logged, const std::string& text)
{
    if (!std::exchange(logged, true))
        log_err("desktop", text);
}
