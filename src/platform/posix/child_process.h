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
