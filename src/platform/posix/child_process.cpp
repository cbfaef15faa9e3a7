#include <fcntl.h>
#include <pthread.h>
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

#include "platform/posix/child_process.h"
#include "core/utf8_text.h"

extern char** environ;

namespace {

using Steady = std::chrono::steady_clock;

// Pipes are made and children spawned under one lock, so that two of our runs on different
// threads never hand each other's pipe ends to their children (which would hold them open).
std::mutex& spawn_mutex()
{
    static std::mutex mutex;
    return mutex;
}

// A pipe whose ends are closed in children; the end kept by us does not block.
bool make_pipe(int fds[2], int ours)
{
    if (pipe(fds) != 0)
        return false;
    for (int i = 0; i < 2; ++i)
        fcntl(fds[i], F_SETFD, FD_CLOEXEC);
    fcntl(fds[ours], F_SETFL, O_NONBLOCK);
    return true;
}

// The argument vector posix_spawn takes, pointing into `cmd`.
std::vector<char*> argv_of(const std::vector<std::string>& cmd)
{
    std::vector<char*> argv;
    for (const std::string& arg : cmd)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// What every child starts with: a process group of its own (so that a timeout kills all it
// started), no blocked signals, and SIGPIPE at its default whatever ours is.
class ChildAttributes {
public:
    ChildAttributes()
    {
        posix_spawnattr_init(&attr_);
        posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        posix_spawnattr_setpgroup(&attr_, 0);
        sigset_t none, defaults;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attr_, &none);
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attr_, &defaults);
    }
    ~ChildAttributes() { posix_spawnattr_destroy(&attr_); }
    ChildAttributes(const ChildAttributes&) = delete;
    ChildAttributes& operator=(const ChildAttributes&) = delete;
    const posix_spawnattr_t* get() const { return &attr_; }

private:
    posix_spawnattr_t attr_;
};

// Starts the child in a process group of its own, standard error on /dev/null, standard output
// into a pipe and standard input from one when there is input to give (else /dev/null); returns
// its pid (or -1) and our ends of the pipes (the writing end -1 without input).
pid_t spawn(const std::vector<std::string>& cmd, const ChildFeed& feed, int& read_end, int& write_end)
{
    std::vector<char*> argv = argv_of(cmd);
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e)
        envp.push_back(*e);
    for (const std::string& entry : feed.env)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    std::lock_guard lock(spawn_mutex());
    int fds[2], in[2] = {-1, -1};
    if (!make_pipe(fds, 0))
        return -1;
    const bool fed = !feed.input.empty();
    if (fed && !make_pipe(in, 1)) {
        close(fds[0]);
        close(fds[1]);
        return -1;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (fed)
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    else
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    const ChildAttributes attr;
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, attr.get(), argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (fed)
        close(in[0]);
    if (pid < 0) {
        close(fds[0]);
        if (fed)
            close(in[1]);
        return -1;
    }
    read_end = fds[0];
    write_end = in[1];
    return pid;
}

// Writes what the pipe takes now of `input` from `at`; false once it is all written or the child
// has closed its end. A closed end must not end the program with SIGPIPE: the signal is blocked
// on this thread while writing and taken back if the write raised it.
bool feed_some(int fd, const std::string& input, std::size_t& at)
{
    sigset_t pipe_signal, before;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &before);
    bool open = true;
    while (at < input.size()) {
        ssize_t n = write(fd, input.data() + at, input.size() - at);
        if (n > 0) {
            at += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        open = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        if (!open && errno == EPIPE) {
            const timespec none{0, 0};
            while (sigtimedwait(&pipe_signal, nullptr, &none) < 0 && errno == EINTR) { }
        }
        break;
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return open && at < input.size();
}

// Reads what is in the pipe now, keeping at most `max` bytes; false once the writing ends are
// all closed.
bool drain(int fd, std::string& out, std::size_t max)
{
    char buf[65536];
    while (true) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, std::min(static_cast<std::size_t>(n), max - std::min(max, out.size())));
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
    return run_child(cmd, timeout, ChildFeed{});
}

ChildRun run_child(const std::vector<std::string>& cmd, double timeout, const ChildFeed& feed)
{
    ChildRun run;
    if (cmd.empty() || cmd[0].empty())
        return run;
    auto deadline =
        Steady::now() + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(timeout));
    int out = -1, in = -1;
    pid_t pid = spawn(cmd, feed, out, in);
    if (pid < 0)
        return run;

    // Feed the input while reading, until the output ends. A child that has ended while something
    // it started still holds the pipe is not waited for beyond what is already written.
    std::size_t fed = 0;
    const auto stop_feeding = [&] {
        if (in >= 0)
            close(in);
        in = -1;
    };
    if (in >= 0 && !feed_some(in, feed.input, fed))
        stop_feeding();
    bool ended = false, open = true;
    while (open && !ended && Steady::now() < deadline) {
        pollfd p[2] = {{out, POLLIN, 0}, {in, POLLOUT, 0}};
        int ready = poll(p, in >= 0 ? 2 : 1, millis_until(deadline));
        if (ready > 0) {
            if (in >= 0 && p[1].revents && !feed_some(in, feed.input, fed))
                stop_feeding();
            if (p[0].revents)
                open = drain(out, run.output, feed.max_output);
        } else if (ready < 0 && errno != EINTR) {
            break;
        } else if (reaped(pid, run.exit_code)) {
            ended = true;
            drain(out, run.output, feed.max_output);
        }
    }
    stop_feeding();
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

ChildWait start_child_and_wait(const std::vector<std::string>& cmd, double wait)
{
    ChildWait run;
    if (cmd.empty() || cmd[0].empty()) {
        run.spawn_error = ENOENT;
        return run;
    }
    std::vector<char*> argv = argv_of(cmd);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const ChildAttributes attr;
    pid_t pid = -1;
    {
        std::lock_guard lock(spawn_mutex()); // no other run's pipe ends are open to it
        run.spawn_error = posix_spawnp(&pid, argv[0], &actions, attr.get(), argv.data(), environ);
    }
    posix_spawn_file_actions_destroy(&actions);
    if (run.spawn_error)
        return run;

    const auto deadline =
        Steady::now() + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(wait));
    auto nap = std::chrono::microseconds(200);
    int code = -1;
    while (!reaped(pid, code)) {
        if (Steady::now() >= deadline) {
            std::thread([pid] {
                while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) { }
            }).detach();
            return run;
        }
        std::this_thread::sleep_for(nap);
        nap = std::min(nap * 2, std::chrono::microseconds(20000));
    }
    run.exit_code = code;
    return run;
}

std::optional<std::string> system_text_to_utf8(std::string bytes)
{
    if (!is_valid_utf8(bytes))
        return std::nullopt;
    return bytes;
}
