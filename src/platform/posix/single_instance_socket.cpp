#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/single_instance.h"

namespace {

// A socket bound to the loopback port, or -1 with errno set by the bind.
int bind_token(int port)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    // Children started later must not inherit the token and keep it after the pet has ended.
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Bound, never listening, and without SO_REUSEADDR (with which Linux lets two such sockets
    // share the port).
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno; // single_instance() names it
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

} // namespace

bool acquire_single_instance(int port)
{
    // The socket stays open until the process ends.
    return bind_token(port) >= 0;
}

bool single_instance_taken(int port)
{
    const int fd = bind_token(port);
    if (fd < 0)
        return true;
    close(fd); // never listened on: the port is free again at once
    return false;
}

std::string single_instance_refusal(int port)
{
    const int error = errno; // the bind's
    return "127.0.0.1 port " + std::to_string(port) + " is taken (" + std::strerror(error)
        + "), by another pet or another program";
}
