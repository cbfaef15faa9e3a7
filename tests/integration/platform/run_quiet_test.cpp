#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/run_quiet.h"
#include "temp_dir.h"

namespace {

using Seconds = std::chrono::duration<double>;

// A process that still runs (not a zombie waiting for a reaper).
bool running(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    auto close = text.rfind(')');
    return close != std::string::npos && text.size() > close + 2 && text[close + 2] != 'Z';
}

std::vector<pid_t> read_pids(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::vector<pid_t> pids;
    for (pid_t p; in >> p;)
        pids.push_back(p);
    return pids;
}

std::size_t open_fds()
{
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

TEST(RunQuiet, ReturnsTrimmedOutputWhateverTheExitStatus)
{
    EXPECT_EQ(run_quiet({"sh", "-c", "printf ' 42 \\n'"}), "42");
    EXPECT_EQ(run_quiet({"sh", "-c", "echo out; echo noise >&2; exit 3"}), "out");
    EXPECT_EQ(run_quiet({"printf", "%s", "Grüße – 日本"}), "Grüße – 日本");
}

TEST(RunQuiet, GivesNothingForMissingProgramsAndUndecodableOutput)
{
    EXPECT_EQ(run_quiet({"pinchlet-no-such-program"}), "");
    EXPECT_EQ(run_quiet({"/nonexistent/dir/prog"}), "");
    EXPECT_EQ(run_quiet({}), "");
    EXPECT_EQ(run_quiet({"printf", "caf\\351"}), ""); // Latin-1, not UTF-8
}

TEST(RunQuiet, KillsAChildThatOutlivesTheTimeoutWithWhatItStarted)
{
    TempDir dir;
    auto pids = dir / "pids";
    auto start = std::chrono::steady_clock::now();
    std::string out = run_quiet(
        {"sh", "-c", "echo $$ > \"$1\"; sleep 30 & echo $! >> \"$1\"; echo partial; wait", "sh", pids.string()}, 0.5);
    double took = Seconds(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(out, "");
    EXPECT_GE(took, 0.5);
    EXPECT_LT(took, 2.0);
    auto started = read_pids(pids);
    ASSERT_EQ(started.size(), 2u);
    // A killed process takes a moment to die.
    for (pid_t pid : started) {
        for (int i = 0; i < 100 && running(pid); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(running(pid)) << pid;
    }
}

TEST(RunQuiet, DoesNotWaitForABackgroundProcessThatKeepsTheOutputOpen)
{
    TempDir dir;
    auto pids = dir / "pids";
    auto start = std::chrono::steady_clock::now();
    std::string out = run_quiet({"sh", "-c", "echo done; sleep 20 & echo $! > \"$1\"", "sh", pids.string()});
    EXPECT_LT(Seconds(std::chrono::steady_clock::now() - start).count(), 1.0);
    EXPECT_EQ(out, "done");
    for (pid_t pid : read_pids(pids))
        kill(pid, SIGKILL);
}

TEST(RunQuiet, ReadsAMegabyteWithoutDeadlock)
{
    std::string out = run_quiet({"sh", "-c", "head -c 1048576 /dev/zero | tr '\\0' a"}, 10.0);
    EXPECT_EQ(out.size(), 1048576u);
    EXPECT_EQ(out.find_first_not_of('a'), std::string::npos);
}

TEST(RunQuiet, ManyThreadsAtOnceLeaveNoZombiesAndNoOpenFiles)
{
    std::size_t fds_before = open_fds();
    std::vector<std::string> results(8);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            results[i] = run_quiet({"sh", "-c", "sleep 0.1; echo " + std::to_string(i)});
            run_quiet({"sleep", "5"}, 0.2);
        });
    for (auto& t : threads)
        t.join();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(results[i], std::to_string(i));
    EXPECT_EQ(open_fds(), fds_before);
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a child was left to reap";
    EXPECT_EQ(errno, ECHILD);
}

} // namespace
