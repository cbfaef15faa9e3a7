#include "platform/process_integration.h"
#include "platform/run_quiet.h"
#include "platform/startup_entries.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Points XDG_CONFIG_HOME at a temporary folder for the life of the object.
class AutostartFixture : public ::testing::Test {
protected:
    AutostartFixture()
    {
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            saved_ = old;
        setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    }
    ~AutostartFixture() override
    {
        if (saved_)
            setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }

    fs::path entry() const { return dir / "autostart/pinchlet.desktop"; }

    // A script that leaves a mark when it runs, in a folder of the given name.
    fs::path probe_in(const std::string& folder)
    {
        fs::path script = dir.write(folder + "/probe.sh", "#!/bin/sh\necho ran > \"" + (dir / "ran").string() + "\"\n");
        fs::permissions(script, fs::perms::owner_all);
        return script;
    }

    TempDir dir;
    std::optional<std::string> saved_;
};

// Folder names that break a carelessly quoted Exec line.
const char* const AWKWARD_FOLDERS[] = {"my pet",      "a$HOME",  "say \"hi\"",   "back`tick`",
                                       "back\\slash", "Ünïcödé", "a & b; c | d", "100%"};

TEST_F(AutostartFixture, EntryIsValidAndStartsTheProgramAtAnAwkwardPath)
{
    for (const char* folder : AWKWARD_FOLDERS) {
        SCOPED_TRACE(folder);
        const fs::path probe = probe_in(folder);
        install_startup({probe.string()});
        ASSERT_TRUE(fs::exists(entry()));
        EXPECT_EQ(dir.read("autostart/pinchlet.desktop"), desktop_entry({probe.string()}).value());
        ChildRun check = run_child({"desktop-file-validate", entry().string()}, 10);
        EXPECT_TRUE(check.finished);
        EXPECT_EQ(check.output, "");

        // GLib looks for the program before it expands "%%", so it cannot start one whose path
        // holds a percent sign: the entry is still what the format asks for.
        if (std::string(folder).find('%') != std::string::npos)
            continue;
        fs::remove(dir / "ran");
        ASSERT_TRUE(run_child({"gio", "launch", entry().string()}, 10).finished);
        for (int i = 0; i < 100 && !fs::exists(dir / "ran"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_TRUE(fs::exists(dir / "ran")) << "the desktop entry did not start " << probe;
    }
}

TEST_F(AutostartFixture, EntryOfAProgramThatIsGoneIsSkipped)
{
    // systemd's reader of XDG autostart entries, which the login session runs.
    const fs::path generator = "/usr/lib/systemd/user-generators/systemd-xdg-autostart-generator";
    if (!fs::exists(generator))
        GTEST_SKIP() << "no " << generator;
    // (Its reading of Exec lines unescapes a backslash its own way: a plain folder here.)
    const fs::path probe = probe_in("my pet");
    install_startup({probe.string()});
    const auto generate = [&] {
        fs::remove_all(dir / "units");
        fs::create_directory(dir / "units");
        const std::string units = (dir / "units").string();
        return run_child({"env", "XDG_CONFIG_DIRS=/nonexistent", "SYSTEMD_LOG_LEVEL=debug", "sh", "-c",
                          "\"$0\" \"$1\" \"$1\" \"$1\" 2>&1", generator.string(), units},
                         10);
    };
    const ChildRun present = generate();
    ASSERT_TRUE(present.finished);
    EXPECT_FALSE(fs::is_empty(dir / "units")) << present.output;

    // Removed from the system: the session skips the entry for its TryExec.
    fs::remove(probe);
    const ChildRun gone = generate();
    ASSERT_TRUE(gone.finished);
    EXPECT_TRUE(fs::is_empty(dir / "units"));
    EXPECT_NE(gone.output.find("could not find TryExec= binary " + probe.string()), std::string::npos) << gone.output;
}

TEST_F(AutostartFixture, SecondInstallLeavesOneEntryWithTheSameContent)
{
    install_startup({"/opt/pinchlet/pinchlet"});
    const std::string first = dir.read("autostart/pinchlet.desktop");
    install_startup({"/opt/pinchlet/pinchlet"});
    EXPECT_EQ(dir.read("autostart/pinchlet.desktop"), first);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "autostart"), {}), 1);
}

TEST_F(AutostartFixture, PathWithLineBreakWritesNothing)
{
    install_startup({"/opt/pinchlet\n[Desktop Entry]\nExec=/bin/evil/pinchlet"});
    EXPECT_FALSE(fs::exists(entry()));
}

TEST_F(AutostartFixture, RelativeConfigHomeFallsBackToHome)
{
    TempDir home;
    const std::string old_home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", home.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", "relative/config", 1);
    install_startup({"/opt/pinchlet/pinchlet"});
    setenv("HOME", old_home.c_str(), 1);
    EXPECT_TRUE(fs::exists(home / ".config/autostart/pinchlet.desktop"));
    EXPECT_FALSE(fs::exists("relative/config"));
}

// The autostart folder is shared with other programs: a missing one is made the user's alone, as
// the base directory rules ask, whatever the umask; one that is there keeps its mode.
TEST_F(AutostartFixture, AMissingFolderIsMadeOwnerOnlyAnExistingOneKeepsItsMode)
{
    const mode_t old_mask = ::umask(000);
    setenv("XDG_CONFIG_HOME", (dir / "fresh/config").c_str(), 1);
    install_startup({"/opt/pinchlet/pinchlet"});
    fs::create_directories(dir / "autostart");
    fs::permissions(dir / "autostart", fs::perms(0755));
    setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    install_startup({"/opt/pinchlet/pinchlet"});
    ::umask(old_mask);

    for (const char* made : {"fresh", "fresh/config", "fresh/config/autostart"})
        EXPECT_EQ(fs::status(dir / made).permissions(), fs::perms(0700)) << made;
    EXPECT_EQ(fs::status(dir / "fresh/config/autostart/pinchlet.desktop").permissions(), fs::perms(0600));
    EXPECT_EQ(fs::status(dir / "autostart").permissions(), fs::perms(0755));
    EXPECT_TRUE(fs::exists(entry()));
}

TEST(LaunchCommand, IsThisProgram)
{
    const auto command = launch_command();
    ASSERT_EQ(command.size(), 1u);
    EXPECT_TRUE(fs::path(command[0]).is_absolute());
    EXPECT_TRUE(fs::equivalent(command[0], "/proc/self/exe"));
}

} // namespace
