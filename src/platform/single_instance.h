#pragma once

#include <string>

// One pet at a time. The token is the named mutex "PinchletPetSingleton" on Windows (one pet per
// logon session) and a TCP socket bound to 127.0.0.1:SINGLE_INSTANCE_PORT elsewhere (one pet per
// machine; any program holding that port keeps the pet from starting).

inline constexpr int SINGLE_INSTANCE_PORT = 47821;

// Takes the token and keeps it for the rest of the process; false when someone else holds it
// (errno then tells why on macOS and Linux). `port` is the loopback port on macOS and Linux;
// Windows uses the mutex and ignores it.
bool acquire_single_instance(int port = SINGLE_INSTANCE_PORT);

// Whether someone else holds the token now; takes nothing (errno then tells why on macOS and
// Linux, as after acquire_single_instance).
bool single_instance_taken(int port = SINGLE_INSTANCE_PORT);

// What holds the token, right after acquire_single_instance refused (it reads errno).
std::string single_instance_refusal(int port);

// Returns when this is the only pet; otherwise writes one line to standard error naming what
// stopped it (the loopback port, or the mutex on Windows) and ends the process at once with
// status 0.
void single_instance(int port = SINGLE_INSTANCE_PORT);

// Ends the process as single_instance does when someone else holds the token now, and takes
// nothing. A development run asks before it leaves its terminal, so that a second start says why
// it ends on the terminal it was started from; the copy that goes on takes the token itself.
void check_single_instance(int port = SINGLE_INSTANCE_PORT);
