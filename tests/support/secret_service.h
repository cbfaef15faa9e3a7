#pragma once

#include "temp_dir.h"

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// A private Secret Service for tests: its own session bus (on which nothing can be activated) and,
// unless asked otherwise, gnome-keyring serving org.freedesktop.secrets with its login collection
// created and unlocked. HOME and the XDG directories point into a temporary directory, and no
// DISPLAY is passed on, so nothing can open a prompt. Everything is stopped (and thawed first)
// when the object goes away.
class PrivateSecretService {
public:
    explicit PrivateSecretService(bool with_keyring = true);
    ~PrivateSecretService();
    PrivateSecretService(const PrivateSecretService&) = delete;
    PrivateSecretService& operator=(const PrivateSecretService&) = delete;

    bool ready() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& bus_address() const { return bus_address_; }
    pid_t keyring_pid() const { return keyring_pid_; }

    // Sets HOME, the XDG directories and DBUS_SESSION_BUS_ADDRESS of this process to the
    // service's, and unsets DISPLAY. Meant for a child made by run_in_child.
    void enter() const;

    // SIGSTOP and SIGCONT to the keyring daemon.
    void freeze() const;
    void thaw() const;

    // Locks the default collection over D-Bus; reports whether it is locked afterwards.
    bool lock_default_collection() const;

    // dbus-send on this bus with --print-reply; its standard output.
    std::string dbus_send(const std::vector<std::string>& args) const;

    // Starts dbus-monitor for method calls to the Secret Service; stop_monitor returns what it saw.
    bool start_monitor();
    std::string stop_monitor();

private:
    bool start_bus();
    bool start_keyring();
    bool default_collection_unlocked() const;

    TempDir dir_;
    std::vector<std::string> env_;
    std::string bus_address_;
    pid_t bus_pid_ = -1;
    pid_t keyring_pid_ = -1;
    pid_t monitor_pid_ = -1;
    std::string error_;
};

// What a child process made by run_in_child returned.
struct ChildOutput {
    bool finished = false; // false when it had to be killed at the time limit
    std::string text;      // what the body returned
};

// Runs body in a forked copy of this process and hands back the text it returns. libsecret keeps
// its connection to the service for the life of a process, so every use of the store in a test
// gets a fresh process. The body must not use gtest assertions; it reports through its text.
ChildOutput run_in_child(const std::function<std::string()>& body, double time_limit_s = 20.0);
