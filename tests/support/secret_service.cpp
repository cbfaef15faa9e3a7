#include "secret_service.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* KEYRING_PASSWORD = "pinchlet-test";
constexpr const char* SECRETS = "org.freedesktop.secrets";

bool is_display_variable(const std::string& entry)
{
    return entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=");
}

// This process's environment with the overrides ("NAME=value") applied and no display.
std::vector<std::string> child_environment(const std::vector<std::string>& overrides)
{
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('=') + 1);
        bool overridden = false;
        for (const auto& o : overrides)
            overridden = overridden || o.starts_with(name);
        if (!overridden && !is_display_variable(entry))
            env.push_back(entry);
    }
    env.insert(env.end(), overrides.begin(), overrides.end());
    return env;
}

// Starts a program; -1 for a descriptor means /dev/null.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, int in_fd, int out_fd,
            int err_fd)
{
    std::vector<char*> args, envp;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int null_fd = open("/dev/null", O_RDWR);
        dup2(in_fd >= 0 ? in_fd : null_fd, 0);
        dup2(out_fd >= 0 ? out_fd : null_fd, 1);
        dup2(err_fd >= 0 ? err_fd : null_fd, 2);
        for (int fd = 3; fd < 1024; ++fd)
            close(fd);
        execvpe(args[0], args.data(), envp.data());
        _exit(127);
    }
    return pid;
}

// Reads from fd until EOF, a line break when stop_at_newline, or the time limit.
std::string read_from(int fd, double time_limit_s, bool stop_at_newline)
{
    std::string text;
    auto deadline = Clock::now() + std::chrono::duration<double>(time_limit_s);
    char buf[4096];
    while (!(stop_at_newline && text.find('\n') != std::string::npos)) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0)
            break;
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0)
            break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    return text;
}

void wait_or_kill(pid_t pid, double time_limit_s)
{
    auto deadline = Clock::now() + std::chrono::duration<double>(time_limit_s);
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void stop(pid_t& pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGCONT);
    kill(pid, SIGTERM);
    wait_or_kill(pid, 3.0);
    pid = -1;
}

std::string run_capture(const std::vector<std::string>& argv, const std::vector<std::string>& env, double time_limit_s)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    pid_t pid = spawn(argv, env, -1, out[1], -1);
    close(out[1]);
    std::string text = read_from(out[0], time_limit_s, false);
    close(out[0]);
    wait_or_kill(pid, 1.0);
    return text;
}

// The object path in dbus-send's reply ("object path "/..."), or empty.
std::string object_path_in(const std::string& reply)
{
    auto at = reply.find("object path \"");
    if (at == std::string::npos)
        return {};
    at += std::strlen("object path \"");
    return reply.substr(at, reply.find('"', at) - at);
}

template <typename Check> bool wait_until(double time_limit_s, Check check)
{
    auto deadline = Clock::now() + std::chrono::duration<double>(time_limit_s);
    while (!check()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

} // namespace

PrivateSecretService::PrivateSecretService(bool with_keyring)
{
    auto home = dir_ / "home";
    auto run = dir_ / "run";
    std::filesystem::create_directories(home / ".local" / "share");
    std::filesystem::create_directories(run);
    chmod(run.c_str(), 0700);
    env_ = {"HOME=" + home.string(), "XDG_RUNTIME_DIR=" + run.string(),
            "XDG_DATA_HOME=" + (home / ".local" / "share").string(), "XDG_CONFIG_HOME=" + (home / ".config").string(),
            "XDG_CACHE_HOME=" + (home / ".cache").string()};
    if (!start_bus())
        error_ = "the private session bus did not start";
    else if (with_keyring && !start_keyring())
        error_ = "gnome-keyring did not come up on the private bus (see " + (dir_ / "keyring.log").string() + ")";
}

PrivateSecretService::~PrivateSecretService()
{
    stop(monitor_pid_);
    stop(keyring_pid_);
    stop(bus_pid_);
}

bool PrivateSecretService::start_bus()
{
    // Nothing can be activated on this bus: a service is there only when a test starts it.
    dir_.write(
        "bus.conf",
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig><type>session</type><listen>unix:dir="
            + dir_.path().string()
            + "</listen>"
              "<auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
              "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
    int out[2];
    if (pipe(out) != 0)
        return false;
    bus_pid_ = spawn({"dbus-daemon", "--config-file=" + (dir_ / "bus.conf").string(), "--nofork", "--print-address=1"},
                     child_environment(env_), -1, out[1], -1);
    close(out[1]);
    std::string line = read_from(out[0], 5.0, true);
    close(out[0]);
    bus_address_ = line.substr(0, line.find('\n'));
    if (bus_address_.empty())
        return false;
    env_.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus_address_);
    return true;
}

bool PrivateSecretService::start_keyring()
{
    int in[2];
    if (pipe(in) != 0)
        return false;
    int log = open((dir_ / "keyring.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    keyring_pid_ = spawn({"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"},
                         child_environment(env_), in[0], -1, log);
    close(in[0]);
    close(log);
    // The password exactly, with no line break: a trailing newline would be part of it.
    ssize_t written = write(in[1], KEYRING_PASSWORD, std::strlen(KEYRING_PASSWORD));
    close(in[1]);
    if (written < 0)
        return false;
    return wait_until(10.0, [&] {
        std::string owned = dbus_send({"--dest=org.freedesktop.DBus", "/", "org.freedesktop.DBus.NameHasOwner",
                                       std::string("string:") + SECRETS});
        return owned.find("boolean true") != std::string::npos && default_collection_unlocked();
    });
}

std::string PrivateSecretService::dbus_send(const std::vector<std::string>& args) const
{
    std::vector<std::string> argv = {"dbus-send", "--bus=" + bus_address_, "--print-reply", "--reply-timeout=3000"};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_capture(argv, child_environment(env_), 5.0);
}

bool PrivateSecretService::default_collection_unlocked() const
{
    std::string path = object_path_in(dbus_send({std::string("--dest=") + SECRETS, "/org/freedesktop/secrets",
                                                 "org.freedesktop.Secret.Service.ReadAlias", "string:default"}));
    if (path.empty() || path == "/")
        return false;
    std::string locked = dbus_send({std::string("--dest=") + SECRETS, path, "org.freedesktop.DBus.Properties.Get",
                                    "string:org.freedesktop.Secret.Collection", "string:Locked"});
    return locked.find("boolean false") != std::string::npos;
}

bool PrivateSecretService::lock_default_collection() const
{
    std::string path = object_path_in(dbus_send({std::string("--dest=") + SECRETS, "/org/freedesktop/secrets",
                                                 "org.freedesktop.Secret.Service.ReadAlias", "string:default"}));
    if (path.empty() || path == "/")
        return false;
    dbus_send({std::string("--dest=") + SECRETS, "/org/freedesktop/secrets", "org.freedesktop.Secret.Service.Lock",
               "array:objpath:" + path});
    std::string locked = dbus_send({std::string("--dest=") + SECRETS, path, "org.freedesktop.DBus.Properties.Get",
                                    "string:org.freedesktop.Secret.Collection", "string:Locked"});
    return locked.find("boolean true") != std::string::npos;
}

void PrivateSecretService::enter() const
{
    for (const auto& entry : env_) {
        auto eq = entry.find('=');
        setenv(entry.substr(0, eq).c_str(), entry.substr(eq + 1).c_str(), 1);
    }
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
}

void PrivateSecretService::freeze() const
{
    if (keyring_pid_ > 0)
        kill(keyring_pid_, SIGSTOP);
}

void PrivateSecretService::thaw() const
{
    if (keyring_pid_ > 0)
        kill(keyring_pid_, SIGCONT);
}

bool PrivateSecretService::start_monitor()
{
    auto file = dir_ / "monitor.log";
    int out = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    monitor_pid_ =
        spawn({"dbus-monitor", "--address", bus_address_, "type='method_call'"}, child_environment(env_), -1, out, -1);
    close(out);
    // It is listening once it has given up its own name to become a monitor.
    return wait_until(5.0, [&] { return dir_.read("monitor.log").find("NameLost") != std::string::npos; });
}

std::string PrivateSecretService::stop_monitor()
{
    // The monitor writes the bus's messages in the order the bus passed them on: once a call made
    // now shows in its log, every earlier one is there too.
    const std::string marker = "monitor-caught-up-" + std::to_string(getpid());
    run_capture({"dbus-send", "--address=" + bus_address_, "--print-reply", "--dest=org.freedesktop.DBus",
                 "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:" + marker},
                child_environment(env_), 10.0);
    wait_until(30.0, [&] { return dir_.read("monitor.log").find(marker) != std::string::npos; });
    stop(monitor_pid_);
    return dir_.read("monitor.log");
}

ChildOutput run_in_child(const std::function<std::string()>& body, double time_limit_s)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        std::string text;
        try {
            text = body();
        } catch (const std::exception& e) {
            text = std::string("exception: ") + e.what();
        }
        for (std::size_t done = 0; done < text.size();) {
            ssize_t n = write(out[1], text.data() + done, text.size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        _exit(0); // no atexit handlers, no flushing of the parent's buffers, no waiting for threads
    }
    close(out[1]);
    ChildOutput result;
    auto start = Clock::now();
    result.text = read_from(out[0], time_limit_s, false);
    close(out[0]);
    double left = time_limit_s - std::chrono::duration<double>(Clock::now() - start).count();
    int status = 0;
    bool exited = wait_until(left > 0 ? left : 0.0, [&] { return waitpid(pid, &status, WNOHANG) == pid; });
    if (!exited) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    result.finished = exited && WIFEXITED(status);
    return result;
}
