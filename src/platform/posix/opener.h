#pragma once

#include <string>

// Runs the system's opener `program` on the address, waiting up to OPENER_WAIT_S for its exit
// status: empty when it ended with 0 or is still running (a browser it started in the
// foreground), else why not ("xdg-open ended with status 3", "xdg-open could not be started: No
// such file or directory").
std::string open_with(const std::string& program, const std::string& url);
