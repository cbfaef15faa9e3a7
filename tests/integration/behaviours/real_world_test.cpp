// The behaviours that watch the real world: the X clipboard as another program fills it, commits
// in a real git repository, and the confetti windows of the celebration.
#include <QApplication>

#include <cstdlib>
#include <string>

#include <unistd.h>

#include "app/bubble.h"
#include "pet_fixture.h"
#include "platform/window_look.h"
#include "shape_probe.h"

namespace {

class RealWorldTest : public PetTest {
protected:
    static void SetUpTestSuite()
    {
        prepare_toolkit();
        app();
        init_window_shaping();
    }

    static int sh(const std::string& command) { return std::system(command.c_str()); }

    std::string said() { return pet().bubble ? pet().bubble->text().toStdString() : ""; }

    // Polls as the periodic job would, until the judge has seen `text` or 5 s have passed.
    void poll_until_seen(const std::string& text)
    {
        for (int i = 0; i < 500 && root().clipboard.clip_last != text; ++i) {
            QApplication::processEvents();
            root().clipboard._poll_clipboard();
            usleep(10'000);
        }
    }
};

TEST_F(RealWorldTest, TextCopiedByAnotherProgramIsJudged)
{
    // xclip stays behind to serve the selection: its output must not hold the test runner's pipe.
    // The pet starts once the text is there, whatever an earlier program left on the clipboard.
    ASSERT_EQ(sh("printf 'already on the clipboard' | xclip -selection clipboard >/dev/null 2>&1 && "
                 "for i in $(seq 50); do [ \"$(xclip -o -selection clipboard)\" = 'already on the clipboard' ] && "
                 "exit 0; sleep 0.1; done; exit 1"),
              0);
    still_pet();
    poll_until_seen("already on the clipboard");
    EXPECT_TRUE(said().empty()); // only remembered
    clock.advance(61);
    ASSERT_EQ(sh("printf 'https://example.org/a' | xclip -selection clipboard >/dev/null 2>&1"), 0);
    poll_until_seen("https://example.org/a");
    EXPECT_EQ(said(), "A link! Hoarding tabs again, are we?");
}

TEST_F(RealWorldTest, CommitsCountButSwitchesAndPullsDoNot)
{
    const std::string repo = (dir / "repo").string(), remote = (dir / "remote.git").string(),
                      other = (dir / "other").string();
    const std::string git = "git -c user.name=Sam -c user.email=sam@example.org -c init.defaultBranch=main ";
    ASSERT_EQ(sh(git + "init -q --bare " + remote), 0);
    ASSERT_EQ(sh(git + "init -q " + repo + " && cd " + repo + " && " + git + "commit -q --allow-empty -m start && "
                 + git + "remote add origin " + remote + " && " + git + "push -q origin main 2>/dev/null"),
              0);
    ASSERT_EQ(sh(git + "clone -q " + remote + " " + other + " 2>/dev/null"), 0);

    rng.strict = false;
    still_pet();
    CommitTracker tracker(pet(), {dir / "repo" / ".git" / "logs" / "HEAD"});
    struct Step {
        std::string command;
        long long commits;
    } steps[] = {
        {"cd " + repo + " && " + git + "commit -q --allow-empty -m one && " + git + "push -q origin main 2>/dev/null",
         1},
        {"cd " + repo + " && " + git + "switch -q -c feature", 1},
        {"cd " + repo + " && " + git + "switch -q main", 1},
        {"cd " + other + " && " + git + "pull -q --ff-only origin main 2>/dev/null && " + git
             + "commit -q --allow-empty -m theirs && " + git + "push -q origin main 2>/dev/null",
         1},
        {"cd " + repo + " && " + git + "pull -q --ff-only origin main 2>/dev/null", 1},
        {"cd " + repo + " && " + git + "commit -q --amend --allow-empty -m again", 2},
    };
    for (const auto& s : steps) {
        usleep(20'000); // a visible change of the reflog's time
        ASSERT_EQ(sh(s.command), 0) << s.command;
        tracker._poll_git();
        EXPECT_EQ(pet().commits(), s.commits) << s.command;
    }
}

TEST_F(RealWorldTest, ConfettiIsShapedAndGoneAfterItsTime)
{
    rng.strict = false;
    still_pet().x = 600;
    pet().y = 500;
    root().commit_tracker.celebrate();
    ASSERT_EQ(root().commit_tracker.confetti.size(), 14u);
    QApplication::processEvents();
    for (const auto& piece : root().commit_tracker.confetti) {
        const std::vector<QRect> shape = bounding_shape(piece.top->winId());
        ASSERT_EQ(shape.size(), 1u);
        EXPECT_EQ(shape[0].size(), piece.top->size());
    }
    ticks(44); // 1.76 s
    EXPECT_EQ(root().commit_tracker.confetti.size(), 14u);
    ticks(2);
    EXPECT_TRUE(root().commit_tracker.confetti.empty());
}

} // namespace
