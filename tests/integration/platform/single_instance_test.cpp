#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>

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

// single_instance() in a child process whose standard error goes to a pipe: its exit status and
// what it wrote there.
struct ChildRun {
    int status = -1;
    std::string err;
};
ChildRun run_single_instance(int port)
{
    int pipe_fds[2];
    EXPECT_EQ(pipe(pipe_fds), 0);
    pid_t child = fork();
    if (child == 0) {
        dup2(pipe_fds[1], STDERR_FILENO);
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        single_instance(port);
        _exit(99); // the port was free: this is the only pet
    }
    close(pipe_fds[1]);
    ChildRun run;
    char buf[256];
    for (ssize_t n; (n = read(pipe_fds[0], buf, sizeof buf)) > 0;)
        run.err.append(buf, static_cast<std::size_t>(n));
    close(pipe_fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(SingleInstance, ARefusedPetExitsWithZeroAndNamesThePortOnStandardError)
{
    BoundSocket other;
    ChildRun refused = run_single_instance(other.port);
    EXPECT_EQ(refused.status, 0);
    ASSERT_FALSE(refused.err.empty()) << "the refused pet said nothing";
    EXPECT_NE(refused.err.find("127.0.0.1 port " + std::to_string(other.port) + " "), std::string::npos) << refused.err;
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << "one line: " << refused.err;
    EXPECT_EQ(refused.err.back(), '\n');
}

TEST(SingleInstance, TheOnlyPetWritesNothing)
{
    int port;
    {
        BoundSocket probe;
        port = probe.port;
    }
    ChildRun only = run_single_instance(port);
    EXPECT_EQ(only.status, 99);
    EXPECT_EQ(only.err, "");
}

} // namespace
