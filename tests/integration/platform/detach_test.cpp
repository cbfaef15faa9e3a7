#include "core/error_log.h"
#include "platform/process_integration.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>

namespace {

namespace fs = std::filesystem;

constexpr const char* MARKER = "PINCHLET_TEST_DETACHED";

// Where the death-test child finds the folder the parent made (the child runs the test afresh).
constexpr const char* DIR_VAR = "PINCHLET_TEST_DETACH_DIR";

enum class Input { terminal, null_device };

// Runs in a child process: becomes the leader of a session whose controlling terminal is a new
// pseudo-terminal, optionally takes it as standard input, then detaches. Exit status 0 means
// it relaunched the probe, 3 that it returned.
[[noreturn]] void detach_in_child(Input input)
{
    const fs::path dir = std::getenv(DIR_VAR);
    set_log_file(dir / "pinchlet.log");
    setsid();
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        _exit(4);
    int terminal = open(ptsname(master), O_RDWR); // becomes the controlling terminal
    int null = open("/dev/null", O_RDONLY);
    dup2(input == Input::terminal ? terminal : null, STDIN_FILENO);
    detach_from_terminal(dir / "probe dir" / "probe.sh", MARKER);
    _exit(3);
}

class DetachFixture : public ::testing::Test {
protected:
    DetachFixture()
    {
        // A death-test child runs the test again from the start: it works in its parent's folder.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        if (const char* parents = std::getenv(DIR_VAR)) {
            dir = parents;
        } else {
            own_dir_.emplace();
            dir = own_dir_->path();
            setenv(DIR_VAR, dir.c_str(), 1);
            unsetenv(MARKER);
        }
        // The probe reports what its session, terminal, environment and folder are.
        const std::string report = "pid=$$ sid=$(ps -o sid= -p $$ | tr -d ' ') tty=$(ps -o tty= -p $$ | tr -d ' ')"
                                   " marker=$"
            + std::string(MARKER) + " cwd=$(pwd)";
        fs::create_directory(dir / "probe dir");
        write("probe dir/probe.sh",
              "#!/bin/sh\necho \"" + report + "\"\necho 'to stderr' >&2\necho done > ../probe-done\n");
        fs::permissions(dir / "probe dir/probe.sh", fs::perms::owner_all);
    }
    ~DetachFixture() override
    {
        if (own_dir_) {
            unsetenv(DIR_VAR);
            unsetenv(MARKER);
        }
    }

    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }

    std::string wait_for_probe()
    {
        for (int i = 0; i < 200 && !fs::exists(dir / "probe-done"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        std::ifstream in(dir / "pinchlet.log", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::optional<TempDir> own_dir_;
    fs::path dir;
};

TEST_F(DetachFixture, RunFromTerminalRelaunchesInNewSessionWithOutputInLog)
{
    write("pinchlet.log", "older entry\n");
    EXPECT_EXIT(detach_in_child(Input::terminal), ::testing::ExitedWithCode(0), "");
    const std::string log = wait_for_probe();
    ASSERT_TRUE(log.starts_with("older entry\n")) << log; // appended, not truncated
    int pid = 0, sid = 0;
    ASSERT_EQ(std::sscanf(log.c_str() + 12, "pid=%d sid=%d", &pid, &sid), 2) << log;
    EXPECT_EQ(pid, sid) << "not the leader of a new session";
    EXPECT_NE(log.find(" tty=? "), std::string::npos) << "still has a controlling terminal: " << log;
    EXPECT_NE(log.find(" marker=1 "), std::string::npos) << log;
    EXPECT_NE(log.find(" cwd=" + (dir / "probe dir").string() + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("to stderr\n"), std::string::npos) << log;
}

TEST_F(DetachFixture, NoRelaunchWhenMarkedOrWithoutTerminal)
{
    struct Case {
        const char* name;
        Input input;
        const char* marker;
    };
    const Case cases[] = {
        {"already detached", Input::terminal, "1"},
        {"standard input not a terminal", Input::null_device, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.marker)
            setenv(MARKER, c.marker, 1);
        else
            unsetenv(MARKER);
        EXPECT_EXIT(detach_in_child(c.input), ::testing::ExitedWithCode(3), "");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(fs::exists(dir / "probe-done"));
}

TEST_F(DetachFixture, FailedRelaunchCarriesOnUndetached)
{
    fs::remove(dir / "probe dir/probe.sh");
    EXPECT_EXIT(detach_in_child(Input::terminal), ::testing::ExitedWithCode(3), "");
}

} // namespace
