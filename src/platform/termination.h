#pragma once

#include <functional>

class QObject;

// Asks the program to end in order (state saved, windows closed, exit status 0) when the system
// or the user asks it to stop: SIGTERM and SIGINT (Ctrl-C) on Linux and macOS, the console's
// close and Ctrl-C events and the end of the session on Windows. `stop` runs on the GUI thread,
// from the event loop, as long as `context` lives. Call once, after the application object exists.
void on_termination_request(QObject* context, std::function<void()> stop);
