#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Screenshots for the AI brain's work tips, made by a tool of the system run as a child process.

inline constexpr double CAPTURE_TIMEOUT = 25.0; // seconds per tool run

// Where screenshots go: "pinchlet_shot.jpg" in a directory only this user can read. On Linux
// that is $XDG_RUNTIME_DIR/pinchlet (or <temp dir>/pinchlet-<uid>), created with mode 0700 and
// refused when it is not a real directory owned by the user; an empty path then. On Windows and
// macOS, the per-user temporary directory.
std::filesystem::path shot_path();

// Deletes an old `shot` and takes a screenshot into it with the system's tools, tried in order
// until one leaves the file, which is then made readable by its owner only (0600; a file whose
// mode cannot be set is deleted). Returns `shot` when the file exists afterwards; nothing when it does
// not, when `shot` is empty or when an old file cannot be deleted. A tool that cannot be started
// or runs past `timeout` is skipped. Captures from several threads run one after another.
std::optional<std::filesystem::path> capture_screen(const std::filesystem::path& shot,
                                                    double timeout = CAPTURE_TIMEOUT);

// This system's screenshot tools, in the order they are tried, each writing to `shot`.
std::vector<std::vector<std::string>> capture_commands(const std::filesystem::path& shot);
