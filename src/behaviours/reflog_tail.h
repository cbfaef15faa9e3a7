#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

// Reading what git appended to a repository's HEAD reflog, without reading the whole file.

// Whether one reflog line ("<old> <new> <who> <when> <zone>\t<message>") records a commit the
// user made: a commit ("commit:", "commit (amend):", "commit (initial):", "commit (merge):",
// "commit (cherry-pick):"), a merge or pull that made a merge commit ("merge <branch>: Merge made
// by ..."), a cherry-pick or a revert; checkouts, fast-forwards, rebases and resets do not.
bool is_commit_line(std::string_view line);

// Whether the complete lines in `bytes` hold a commit; returns the bytes consumed (up to the end
// of the last complete line), so that a line still being written is read next time.
struct TailScan {
    bool commit = false;
    std::size_t consumed = 0;
};
TailScan scan_reflog_lines(std::string_view bytes);

// Reads the file from `offset` on (at most the last 1 MiB of it) and scans it. When the file is
// shorter than `offset` (rewritten, expired) nothing is counted and reading starts again at its
// end. `offset` is moved past what was read.
bool read_reflog_tail(const std::filesystem::path& file, std::uintmax_t& offset);

// The HEAD reflog of a repository whose ".git" may be a file ("gitdir: <path>", as in linked
// worktrees and submodules): `logs_head` is "<repo>/.git/logs/HEAD" as configured. Only the first
// few KiB of such a file are read.
std::filesystem::path resolve_reflog(const std::filesystem::path& logs_head);
