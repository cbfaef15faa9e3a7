#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/run_quiet.h"
#include "core/utf8_text.h"

extern char** environ;

namespace {

constexpr std::size_t MAX_OUTPUT = std::size_t{16} << 20;
using Steady = std::chrono::steady_clock;

// Pipes are made and children spawned under one lock, so that two of our runs on different
// threads never hand each other's pipe ends to their children (which would hold them open).
std::mutex& spawn_mutex()
{
    static std::mutex mutex;
    return mutex;
}

// Starts the child in a process group of its own, standard input and error on /dev/null and
// standard output into a pipe; returns its pid (or -1) and the pipe's reading end.
pid_t spawn(const std::vector<std::string>& cmd, int& read_end)
{
    std::vector<char*> argv;
    for (const std::string& arg : cmd)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    std::lock_guard lock(spawn_mutex());
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    for (int fd : fds)
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    fcntl(fds[0], F_SETFL, O_NONBLOCK);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attr, 0);
    sigset_t none, defaults;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);

    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (pid < 0)
        close(fds[0]);
    else
        read_end = fds[0];
    return pid;
}

// Reads what is in the pipe now; false once the writing ends are all closed.
bool drain(int fd, std::string& out)
{
    char buf[65536];
    while (true) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, std::min(static_cast<std::size_t>(n), MAX_OUTPUT - std::min(MAX_OUTPUT, out.size())));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

// True once the child has ended; its exit status goes to `code` (-1 when it was killed by a
// signal or has been reaped elsewhere).
bool reaped(pid_t pid, int& code)
{
    int status;
    pid_t r;
    do
        r = waitpid(pid, &status, WNOHANG);
    while (r < 0 && errno == EINTR);
    if (r == pid)
        code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r == pid || (r < 0 && errno == ECHILD);
}

int millis_until(Steady::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 50));
}

} // namespace

ChildRun run_child(const std::vector<std::string>& cmd, double timeout)
{
    ChildRun run;
    if (cmd.empty() || cmd[0].empty())
        return run;
    auto deadline =
        Steady::now() + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(timeout));
    int out = -1;
    pid_t pid = spawn(cmd, out);
    if (pid < 0)
        return run;

    // Read until the output ends. A child that has ended while something it started still holds
    // the pipe is not waited for beyond what is already written.
    bool ended = false, open = true;
    while (open && !ended && Steady::now() < deadline) {
        pollfd p{out, POLLIN, 0};
        int ready = poll(&p, 1, millis_until(deadline));
        if (ready > 0)
            open = drain(out, run.output);
        else if (ready < 0 && errno != EINTR)
            break;
        else if (reaped(pid, run.exit_code)) {
            ended = true;
            drain(out, run.output);
        }
    }
    close(out);
    // The output has ended; the child normally has too, or is just about to.
    auto nap = std::chrono::microseconds(50);
    while (!ended && !(ended = reaped(pid, run.exit_code)) && Steady::now() < deadline) {
        std::this_thread::sleep_for(nap);
        nap = std::min(nap * 2, std::chrono::microseconds(5000));
    }
    if (!ended) {
        kill(-pid, SIGKILL);
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) { }
        run.output.clear();
        run.exit_code = -1;
        return run;
    }
    run.finished = true;
    return run;
}

std::optional<std::string> system_text_to_utf8(std::string bytes)
{
    if (!is_valid_utf8(bytes))
        return std::nullopt;
    return bytes;
}
