#pragma once

#include <string>

// How long the system's opener is waited for. One still running then has started a browser in
// the foreground (a browser started without a desktop session to hand it to): the page is showing.
inline constexpr double OPENER_WAIT_S = 5.0;

// Asks the system to show the address in the user's web browser: xdg-open on Linux, open on
// macOS, the shell on Windows. Returns an empty text once the system has said that it did; else
// why not, for the log ("xdg-open ended with status 3"). Waits up to OPENER_WAIT_S for the
// system's answer, so it runs on a worker thread.
std::string open_in_browser(const std::string& url);
