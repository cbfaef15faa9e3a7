#include "platform/wayland/sway_ipc_connection.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/wayland/window_source.h"

namespace {

std::string error_text(int error)
{
    return std::strerror(error);
}

} // namespace

SwayIpcConnection::SwayIpcConnection(Frame frame, Closed closed) : frame_(std::move(frame)), closed_(std::move(closed))
{
}

SwayIpcConnection::~SwayIpcConnection()
{
    readable_.reset();
    writable_.reset();
    if (fd_ >= 0)
        ::close(fd_);
}

std::string SwayIpcConnection::open(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return "the path does not fit a socket address";
    std::memcpy(address.sun_path, path.data(), path.size());
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0)
        return error_text(errno);
    // A local socket connects at once or not at all (EAGAIN: sway takes no one in).
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const std::string why = error_text(errno);
        ::close(std::exchange(fd_, -1));
        return why;
    }
    readable_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(readable_.get(), &QSocketNotifier::activated, this,
            [this] { source_guarded("sway windows", [this] { take(); }); });
    writable_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Write);
    writable_->setEnabled(false);
    connect(writable_.get(), &QSocketNotifier::activated, this,
            [this] { source_guarded("sway windows", [this] { flush(); }); });
    return {};
}

void SwayIpcConnection::send(std::uint32_t type, std::string_view payload)
{
    if (fd_ < 0)
        return;
    out_ += i3_ipc_message(type, payload);
    flush();
}

void SwayIpcConnection::flush()
{
    while (fd_ >= 0 && !out_.empty()) {
        const ssize_t sent = ::send(fd_, out_.data(), out_.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (sent < 0)
            return close(error_text(errno));
        out_.erase(0, static_cast<std::size_t>(sent));
    }
    if (writable_)
        writable_->setEnabled(!out_.empty());
}

void SwayIpcConnection::take()
{
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd_, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (got <= 0)
            return close(got == 0 ? "sway closed it" : error_text(errno));
        reader_.feed(std::string_view(chunk, static_cast<std::size_t>(got)));
        while (auto frame = reader_.next()) {
            frame_(std::move(*frame));
            if (fd_ < 0)
                return;
        }
        if (reader_.broken())
            return close("what came was not sway's IPC");
    }
}

void SwayIpcConnection::close(const std::string& why)
{
    if (fd_ < 0)
        return;
    // Called from the notifiers' own handlers: they go once those are done.
    for (QSocketNotifier* notifier : {readable_.release(), writable_.release()}) {
        notifier->setEnabled(false);
        notifier->deleteLater();
    }
    ::close(std::exchange(fd_, -1));
    out_.clear();
    closed_(why);
}
