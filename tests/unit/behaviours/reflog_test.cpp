#include <gtest/gtest.h>

#include <fstream>

#include "behaviours/reflog_tail.h"
#include "temp_dir.h"

namespace {

const std::string Z40 = "0000000000000000000000000000000000000000";
const std::string A40 = "1f0b1c5d2e3a4b5c6d7e8f9012345678901234ab";
const std::string B40 = "2a0b1c5d2e3a4b5c6d7e8f9012345678901234cd";

std::string line(const std::string& message)
{
    return A40 + " " + B40 + " Sam Dev <sam@example.org> 1765838400 +0100\t" + message;
}

TEST(Reflog, OnlyLinesThatMadeACommitCount)
{
    const std::pair<std::string, bool> cases[] = {
        {Z40 + " " + B40 + " Sam Dev <sam@example.org> 1765838400 +0100\tcommit (initial): first", true},
        {line("commit: add the ball"), true},
        {line("commit (amend): add the ball"), true},
        {line("commit (merge): Merge branch 'x'"), true},
        {line("checkout: moving from main to feature"), false},
        {line("pull: Fast-forward"), false},
        {line("pull --rebase origin main: checkout 1f0b1c5"), false},
        {line("rebase (finish): returning to refs/heads/main"), false},
        {line("rebase (pick): commit message that says commit"), false},
        {line("reset: moving to HEAD~1"), false},
        {line("merge feature: Fast-forward"), false},
        {line("merge feature: Merge made by the 'ort' strategy."), true},
        {line("merge a b: Merge made by the 'octopus' strategy."), true},
        {line("merge feature: Merge made by the 'recursive' strategy."), true},
        {line("pull --no-rebase origin main: Merge made by the 'ort' strategy."), true},
        {line("pull: Merge made by the 'ort' strategy."), true},
        {line("pull -q --no-edit: Merge made by the 'ort' strategy."), true},
        {line("pullover: Merge made by the 'ort' strategy."), false},
        {line("pull origin main: Fast-forward"), false},
        {line("cherry-pick: add the ball"), true},
        {line("revert: Revert \"add the ball\""), true},
        {line("rebase -i (pick): add the ball"), false},
        {line("pull --rebase origin main (pick): add the ball"), false},
        {line("checkout: moving from merge-x to main"), false},
        {line("reset: moving to merge: Merge made by the 'ort' strategy."), false},
        {"commit: no tab, not a reflog line", false},
        {"", false},
    };
    for (const auto& [text, commit] : cases)
        EXPECT_EQ(is_commit_line(text), commit) << text;
}

TEST(Reflog, TailReadsOnlyNewCompleteLines)
{
    TempDir dir;
    const auto file = dir / "HEAD";
    std::ofstream(file) << line("commit (initial): old") << "\n";
    std::uintmax_t offset = std::filesystem::file_size(file);
    struct Step {
        std::string appended;
        bool commit;
    } steps[] = {
        {line("checkout: moving from a to b") + "\n", false},
        {line("commit: half"), false}, // still being written
        {"\n", true},                  // now complete
        {line("reset: moving to HEAD~1") + "\n" + line("commit: two") + "\n", true},
        {"", false},
    };
    for (const auto& s : steps) {
        std::ofstream(file, std::ios::app) << s.appended;
        EXPECT_EQ(read_reflog_tail(file, offset), s.commit) << s.appended;
    }
    std::ofstream(file, std::ios::trunc) << line("commit: rewritten") << "\n";
    EXPECT_FALSE(read_reflog_tail(file, offset)); // a shorter file: start again at its end
    EXPECT_EQ(offset, std::filesystem::file_size(file));
}

TEST(Reflog, AGitFileLeadsToItsDirectory)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "wt");
    std::ofstream(dir / "wt" / ".git") << "gitdir: ../main/.git/worktrees/wt\n";
    EXPECT_EQ(resolve_reflog(dir / "wt" / ".git" / "logs" / "HEAD"),
              dir / "wt" / "../main/.git/worktrees/wt" / "logs" / "HEAD");
    std::filesystem::create_directories(dir / "plain" / ".git");
    EXPECT_EQ(resolve_reflog(dir / "plain" / ".git" / "logs" / "HEAD"), dir / "plain" / ".git" / "logs" / "HEAD");
}

TEST(Reflog, OnlyTheStartOfAGitFileIsRead)
{
    TempDir dir;
    const auto dot_git = dir / "wt" / ".git";
    const auto own = dot_git / "logs" / "HEAD";
    const auto linked = dir / "wt" / "../main/.git/worktrees/wt" / "logs" / "HEAD";
    const std::string long_path(9000, 'a');
    struct Case {
        const char* what;
        std::string start;   // the file's first bytes
        std::uintmax_t size; // then zero bytes up to this size
        std::filesystem::path gives;
    } cases[] = {
        {"a gitdir line", "gitdir: ../main/.git/worktrees/wt\n", 0, linked},
        {"a gitdir line ending in CR LF", "gitdir: ../main/.git/worktrees/wt\r\n", 0, linked},
        {"a gitdir line without a line break", "gitdir: ../main/.git/worktrees/wt", 0, linked},
        {"a gitdir line, then 64 MB", "gitdir: ../main/.git/worktrees/wt\n", 64u << 20, linked},
        {"a first line longer than any path", "gitdir: " + long_path + "\n", 0, own},
        {"no line break in 64 MB", "gitdir: ../main/.git/worktrees/wt", 64u << 20, own},
        {"something else", "ref: refs/heads/main\n", 0, own},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("wt/.git", c.start);
        if (c.size)
            std::filesystem::resize_file(dot_git, c.size);
        EXPECT_EQ(resolve_reflog(own), c.gives);
    }
}

} // namespace
