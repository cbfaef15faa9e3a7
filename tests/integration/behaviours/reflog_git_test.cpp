// Which of a user's git commands count as commits, read from the reflog that git itself writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <fstream>
#include <string>

#include "behaviours/reflog_tail.h"
#include "scoped_env.h"
#include "temp_dir.h"

namespace {

class RealReflog : public ::testing::Test {
protected:
    // Runs one git command in the repository; false when it fails.
    bool git(const std::string& args)
    {
        const std::string command = "git -C '" + dir.path().string()
            + "' -c user.name=Sam -c user.email=sam@example.org -c commit.gpgsign=false -c core.editor=true " + args
            + " >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }
    // Commits a new file of that name.
    bool commit(const std::string& name)
    {
        std::ofstream(dir / name) << name << "\n";
        return git("add " + name) && git("commit -q -m " + name);
    }

    ScopedEnv global{"GIT_CONFIG_GLOBAL", "/dev/null"};
    ScopedEnv no_system_config{"GIT_CONFIG_NOSYSTEM", "1"};
    TempDir dir;
};

TEST_F(RealReflog, MergesCherryPicksAndRevertsCountFastForwardsRebasesAndResetsDoNot)
{
    ASSERT_TRUE(git("init -q -b main"));
    const auto reflog = dir / ".git" / "logs" / "HEAD";
    std::uintmax_t offset = 0;
    struct Step {
        const char* what;
        std::function<bool()> run;
        bool counts;
    };
    const auto git_ = [this](std::string args) { return [this, args] { return git(args); }; };
    const auto commit_ = [this](std::string name) { return [this, name] { return commit(name); }; };
    const Step steps[] = {
        {"the first commit", commit_("one"), true},
        {"a new branch", git_("checkout -q -b feature"), false},
        {"a commit on it", commit_("feature1"), true},
        {"back to main", git_("checkout -q main"), false},
        {"a commit on main", commit_("two"), true},
        {"a merge that makes a merge commit", git_("merge -q --no-edit feature"), true},
        {"another branch", git_("checkout -q -b ahead"), false},
        {"a commit there", commit_("three"), true},
        {"back again", git_("checkout -q main"), false},
        {"a fast-forward merge", git_("merge -q ahead"), false},
        {"a side branch", git_("checkout -q -b side"), false},
        {"its commit", commit_("side1"), true},
        {"main again", git_("checkout -q main"), false},
        {"a cherry-pick", git_("cherry-pick side"), true},
        {"a revert", git_("revert --no-edit HEAD"), true},
        {"a reset", git_("reset -q --hard HEAD~1"), false},
        {"a branch to rebase", git_("checkout -q -b topic"), false},
        {"its commit", commit_("topic1"), true},
        {"main", git_("checkout -q main"), false},
        {"main moves on", commit_("four"), true},
        {"the branch", git_("checkout -q topic"), false},
        {"a rebase", git_("rebase -q main"), false},
        {"main", git_("checkout -q main"), false},
        {"a pull that fast-forwards", git_("pull -q --no-rebase --no-edit . topic"), false},
        {"a branch to pull", git_("checkout -q -b pulled"), false},
        {"its commit", commit_("pulled1"), true},
        {"main", git_("checkout -q main"), false},
        {"main moves on", commit_("five"), true},
        {"a pull that makes a merge commit", git_("pull -q --no-rebase --no-edit . pulled"), true},
        {"a branch to pull with rebase", git_("checkout -q -b rebased"), false},
        {"its commit", commit_("rebased1"), true},
        {"main", git_("checkout -q main"), false},
        {"main moves on", commit_("six"), true},
        {"a pull with rebase", git_("pull -q --rebase . rebased"), false},
        {"an amended commit", git_("commit -q --amend -m amended"), true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(step.run());
        EXPECT_EQ(read_reflog_tail(reflog, offset), step.counts);
    }
}

} // namespace
