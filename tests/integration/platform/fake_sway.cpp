#include "fake_sway.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

FakeSway::FakeSway() : path_(dir_.path() / "sway-ipc.sock")
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::listen(listener_, 4);
    thread_ = std::thread([this] { serve(); });
}

FakeSway::~FakeSway()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        if (client_ >= 0)
            ::shutdown(client_, SHUT_RDWR);
    }
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
}

void FakeSway::serve()
{
    for (;;) {
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) {
                ::close(client);
                return;
            }
            client_ = client;
        }
        talk(client);
        std::lock_guard lock(mutex_);
        client_ = -1;
        ::close(client);
    }
}

void FakeSway::talk(int client)
{
    I3IpcReader reader;
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(client, chunk, sizeof chunk);
        if (got <= 0)
            return;
        reader.feed(std::string_view(chunk, static_cast<std::size_t>(got)));
        while (auto frame = reader.next()) {
            std::lock_guard lock(mutex_);
            received_.push_back(*frame);
            if (frame->type == I3_IPC_GET_TREE && !tree_.empty()) {
                const std::string reply = i3_ipc_message(I3_IPC_GET_TREE, tree_);
                ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            }
        }
    }
}

void FakeSway::answer_with(const std::string& tree)
{
    std::lock_guard lock(mutex_);
    tree_ = tree;
}

void FakeSway::send(const std::string& bytes)
{
    std::lock_guard lock(mutex_);
    if (client_ >= 0)
        ::send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

void FakeSway::hang_up()
{
    std::lock_guard lock(mutex_);
    if (client_ >= 0)
        ::shutdown(client_, SHUT_RDWR);
}

std::vector<I3IpcFrame> FakeSway::received()
{
    std::lock_guard lock(mutex_);
    return received_;
}

std::size_t FakeSway::trees_asked()
{
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const I3IpcFrame& frame : received_)
        n += frame.type == I3_IPC_GET_TREE;
    return n;
}

std::string sway_event(std::uint32_t kind, const std::string& payload)
{
    return i3_ipc_message(I3_IPC_EVENT | kind, payload);
}
