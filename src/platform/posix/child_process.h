#pragma once

#include "platform/run_quiet.h"

#include <cstddef>
#include <string>
#include <vector>

// What a child is given beyond its command line.
struct ChildFeed {
    std::string input;                              // written to its standard input, which then ends (else /dev/null)
    std::vector<std::string> env;                   // "NAME=value" entries added to the program's environment
    std::size_t max_output = std::size_t{16} << 20; // the most of its standard output kept
};

// run_child with a feed: the same time-out, process group and reaping.
ChildRun run_child(const std::vector<std::string>& cmd, double timeout, const ChildFeed& feed);

// A child that may outlive the wait for it.
struct ChildWait {
    int spawn_error = 0;          // why it could not be started (an errno value), or 0
    std::optional<int> exit_code; // its exit status when it ended within the wait; -1 for a signal
};

// Starts `cmd` (looked up on PATH) with its standard streams on the null device, in a process
// group of its own, and waits at most `wait` seconds for it to end. One still running then is
// left to run (an opener that has started a browser in the foreground) and is reaped by a thread
// of its own once it ends.
ChildWait start_child_and_wait(const std::vector<std::string>& cmd, double wait);
