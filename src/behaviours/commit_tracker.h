#pragma once

#include <QPointer>

#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

#include "app/pet.h"

class PictureWindow;

// Counts the user's commits in the watched repositories and throws a party for each: a cheer,
// a fanfare and confetti. A commit is a new line of a HEAD reflog that records one the user made
// (a commit, a merge commit, a cherry-pick, a revert); checkouts, fast-forwards, rebases and
// resets are not. The count lives in state.json ("commits").
class CommitTracker {
public:
    CommitTracker(Pet& pet, std::vector<std::filesystem::path> git_logs);
    ~CommitTracker();
    CommitTracker(const CommitTracker&) = delete;
    CommitTracker& operator=(const CommitTracker&) = delete;

    // One poll: counts at most one commit.
    void _poll_git();
    void celebrate();
    // Moves the confetti and removes the pieces whose time is up; once per tick.
    void on_tick(double now);

    struct Confetti {
        QPointer<PictureWindow> top;
        double x, y, vx, vy, until;
    };
    std::vector<std::filesystem::path> GIT_LOGS;
    std::map<std::filesystem::path, double> git_mtimes;
    std::map<std::filesystem::path, std::uintmax_t> git_offsets; // bytes of each reflog already read
    std::vector<Confetti> confetti;

private:
    void add_confetti();

    Pet& pet_;
};
