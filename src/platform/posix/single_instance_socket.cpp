#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/single_instance.h"

bool acquire_single_instance(int port)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    // Children started later must not inherit the token and keep it after the pet has ended.
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Bound, never listening, and without SO_REUSEADDR (with which Linux lets two such sockets
    // share the port). The socket stays open until the process ends.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno; // single_instance() names it
        close(fd);
        errno = error;
        return false;
    }
    return true;
}

std::string single_instance_refusal(int port)
{
    const int error = errno; // the bind's
    return "127.0.0.1 port " + std::to_string(port) + " is taken (" + std::strerror(error)
        + "), by another pet or another program";
}
