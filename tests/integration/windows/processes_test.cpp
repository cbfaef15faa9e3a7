// Child processes through CreateProcessW: quiet runs with a time-out, and the swap script started
// with the command processor, detached from the program.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/run_quiet.h"
#include "platform/swap_launch.h"
#include "temp_dir.h"

namespace {

using namespace std::chrono_literals;

bool appears(const std::filesystem::path& file, std::chrono::seconds within)
{
    auto deadline = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < deadline) {
        if (std::filesystem::exists(file))
            return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

TEST(WindowsChildren, RunQuietlyAndGiveTheirOutput)
{
    EXPECT_EQ(run_quiet({"cmd", "/c", "echo", "crab"}, 10.0), "crab");
    ChildRun run = run_child({"cmd", "/c", "echo out& echo noise 1>&2& exit 3"}, 10.0);
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.output, "out\r\n");
    EXPECT_FALSE(run_child({"pinchlet-no-such-program"}, 5.0).finished);
    EXPECT_FALSE(run_child({}, 5.0).finished);
}

TEST(WindowsChildren, EndsAChildThatOutlivesTheTimeout)
{
    auto start = std::chrono::steady_clock::now();
    ChildRun run = run_child({"cmd", "/c", "for /l %i in (1,1,2000000000) do @rem"}, 1.0);
    EXPECT_FALSE(run.finished);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

TEST(WindowsChildren, TheSwapScriptRunsDetachedFromAFolderWithSpaces)
{
    TempDir dir;
    auto marker = dir / "swap ran.txt";
    auto script = dir.write("update folder/swap.bat", "@echo off\r\necho swapped> \"" + marker.string() + "\"\r\n");
    ASSERT_TRUE(start_swap_script(script));
    EXPECT_TRUE(appears(marker, 20s));
    EXPECT_EQ(dir.read("swap ran.txt"), "swapped\r\n");
}

} // namespace
