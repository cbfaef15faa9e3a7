#pragma once

#include <optional>
#include <string>
#include <vector>

// Running other programs quietly: no shell, no console window, standard error thrown away, and
// never longer than a time-out. Safe to call from any thread.

struct ChildRun {
    bool finished = false; // started and ended (with any exit status) before the time-out
    int exit_code = -1;    // its exit status when it finished; -1 when it did not
    std::string output;    // its standard output, as raw bytes (at most 16 MiB are kept)
};

// Runs `cmd` (program name, looked up on PATH, and its arguments) and waits at most `timeout`
// seconds; a child still running then is killed, with any children it started in its process
// group, and the run does not count as finished.
ChildRun run_child(const std::vector<std::string>& cmd, double timeout);

// The standard output of `cmd` as UTF-8 text without leading and trailing white space; empty
// when the program cannot be started, runs past the time-out or prints undecodable text. The
// exit status is not looked at.
std::string run_quiet(const std::vector<std::string>& cmd, double timeout = 3.0);

// The system's default text encoding turned into UTF-8; nothing when it does not decode.
std::optional<std::string> system_text_to_utf8(std::string bytes);
