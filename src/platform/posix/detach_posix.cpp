#include "platform/process_integration.h"

#include "build_info.h"
#include "core/error_log.h"
#include "platform/system.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

extern char** environ;

namespace {

// Closes a descriptor when it goes out of scope.
struct Fd {
    int fd;
    ~Fd()
    {
        if (fd >= 0)
            close(fd);
    }
};

// This environment with env_key set to "1".
std::vector<std::string> marked_environment(const std::string& env_key)
{
    const std::string prefix = env_key + "=";
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, prefix.c_str(), prefix.size()) != 0)
            env.emplace_back(*entry);
    env.push_back(prefix + "1");
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& words)
{
    std::vector<char*> out;
    for (std::string& word : words)
        out.push_back(word.data());
    out.push_back(nullptr);
    return out;
}

// Starts the program in a new session, without a terminal, its output going to the log file
// (opened afresh for appending, so the log's own appends and rotation keep working). Reports
// whether it started.
bool relaunch(const std::filesystem::path& program, const std::string& env_key)
{
    std::error_code ec;
    const auto script = std::filesystem::absolute(program, ec);
    const auto log = log_file();
    if (ec || script.empty() || log.empty())
        return false;
    Fd out{open(log.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600)};
    Fd in{open("/dev/null", O_RDONLY | O_CLOEXEC)};
    if (out.fd < 0 || in.fd < 0)
        return false;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return false;
    if (posix_spawnattr_init(&attr) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return false;
    }
    sigset_t no_signals;
    sigemptyset(&no_signals);
    bool ready = posix_spawn_file_actions_adddup2(&actions, in.fd, STDIN_FILENO) == 0
        && posix_spawn_file_actions_adddup2(&actions, out.fd, STDOUT_FILENO) == 0
        && posix_spawn_file_actions_adddup2(&actions, out.fd, STDERR_FILENO) == 0
        && posix_spawn_file_actions_addchdir_np(&actions, script.parent_path().c_str()) == 0
        && posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK) == 0
        && posix_spawnattr_setsigmask(&attr, &no_signals) == 0;

    std::vector<std::string> args{script.string()};
    std::vector<std::string> env = marked_environment(env_key);
    pid_t pid = 0;
    bool started =
        ready && posix_spawn(&pid, script.c_str(), &actions, &attr, pointers(args).data(), pointers(env).data()) == 0;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return started;
}

} // namespace

void detach_from_terminal(const std::filesystem::path& script, const std::string& env_key)
{
    if (PACKAGED_BUILD || env_var(env_key.c_str()) == "1" || getppid() == 1)
        return;
    // On Linux only a run from a terminal leaves it; closing a macOS terminal ends its whole
    // process group, so there every development run leaves it.
    if (!IS_MAC && !isatty(STDIN_FILENO))
        return;
    if (relaunch(script.empty() ? own_executable() : script, env_key))
        _exit(0);
}
