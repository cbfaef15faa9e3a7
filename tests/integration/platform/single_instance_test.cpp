#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/single_instance.h"

namespace {

// A loopback socket bound to a port the system picked; the port stays taken while it lives.
struct BoundSocket {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;
    BoundSocket()
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~BoundSocket() { close(fd); }
};

TEST(SingleInstance, TheSecondTakerOfThePortIsRefused)
{
    int port;
    {
        BoundSocket probe; // find a free port, then let it go
        port = probe.port;
    }
    EXPECT_TRUE(acquire_single_instance(port));
    EXPECT_FALSE(acquire_single_instance(port));
}

TEST(SingleInstance, AnyOtherProgramHoldingThePortKeepsThePetOut)
{
    BoundSocket other;
    EXPECT_FALSE(acquire_single_instance(other.port));
}

} // namespace
