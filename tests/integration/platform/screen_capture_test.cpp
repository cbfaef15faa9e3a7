#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "platform/screen_capture.h"
#include "temp_dir.h"
#include "scoped_env.h"
#include "x_desktop.h"

namespace fs = std::filesystem;

namespace {

std::string head(const fs::path& file, std::size_t n)
{
    std::ifstream in(file, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

unsigned mode_of(const fs::path& p)
{
    struct stat info;
    return lstat(p.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A PATH that holds only the given tools: links to real programs or small shell scripts.
struct ToolDir : TempDir {
    void link(const std::string& name, const fs::path& target) { fs::create_symlink(target, path() / name); }
    void script(const std::string& name, const std::string& body)
    {
        fs::path file = write(name, "#!/bin/sh\n" + body + "\n");
        fs::permissions(file, fs::perms::owner_all);
    }
};

class ScreenCapture : public xdesk::XDesktopTest {
protected:
    TempDir shots;
    fs::path shot = shots / "pinchlet_shot.jpg";
    ToolDir tools;
};

TEST_F(ScreenCapture, ImportWritesAJpegOfTheScreen)
{
    tools.link("import", "/usr/bin/import");
    ScopedEnv path("PATH", tools.path().string());
    shots.write("pinchlet_shot.jpg", "old");
    ASSERT_EQ(capture_screen(shot), shot);
    EXPECT_EQ(head(shot, 2), "\xFF\xD8");
}

TEST_F(ScreenCapture, AFailingToolPassesToTheNextAndATimedOutOneLeavesNothingBehind)
{
    tools.script("gnome-screenshot", "exit 1");
    tools.script("spectacle", "printf half > \"$4\"; exec /bin/sleep 30");
    tools.script("scrot", "printf scrot > \"$2\"");
    ScopedEnv path("PATH", tools.path().string());
    ASSERT_EQ(capture_screen(shot, 0.5), shot);
    EXPECT_EQ(shots.read("pinchlet_shot.jpg"), "scrot");

    fs::remove(tools / "scrot"); // now the last tool standing times out after writing half a file
    EXPECT_EQ(capture_screen(shot, 0.5), std::nullopt);
    EXPECT_FALSE(fs::exists(shot));
}

TEST(ScreenCaptureFiles, TheScreenshotIsReadableByItsOwnerOnly)
{
    TempDir shots;
    ToolDir tools;
    // A tool that leaves its file as readable as the umask allows, and one that makes it
    // readable by everyone outright.
    tools.script("grim", "umask 022; printf grim > \"$1\"");
    tools.script("scrot", "printf scrot > \"$2\"; /bin/chmod 0666 \"$2\"");
    ScopedEnv path("PATH", tools.path().string());
    const fs::path shot = shots / "pinchlet_shot.jpg";
    ASSERT_EQ(capture_screen(shot), shot);
    EXPECT_EQ(shots.read("pinchlet_shot.jpg"), "grim");
    EXPECT_EQ(mode_of(shot), 0600u);
    fs::remove(tools / "grim");
    ASSERT_EQ(capture_screen(shot), shot);
    EXPECT_EQ(shots.read("pinchlet_shot.jpg"), "scrot");
    EXPECT_EQ(mode_of(shot), 0600u);
}

TEST(ScreenCaptureFiles, NoToolGivesNothingAndNoOldScreenshot)
{
    TempDir shots, empty;
    shots.write("pinchlet_shot.jpg", "old");
    ScopedEnv path("PATH", empty.path().string());
    EXPECT_EQ(capture_screen(shots / "pinchlet_shot.jpg"), std::nullopt);
    EXPECT_FALSE(fs::exists(shots / "pinchlet_shot.jpg"));
}

TEST(ScreenCaptureFiles, AnOldShotThatCannotBeDeletedOrNoPathGivesNothing)
{
    TempDir shots;
    shots.write("pinchlet_shot.jpg/keep", "a directory in the way");
    EXPECT_EQ(capture_screen(shots / "pinchlet_shot.jpg"), std::nullopt);
    EXPECT_EQ(capture_screen(fs::path()), std::nullopt);
}

TEST(ShotPath, LivesInAPrivateDirectoryOfTheUser)
{
    TempDir runtime;
    ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.path().string());
    fs::path dir = runtime / "pinchlet";
    EXPECT_EQ(shot_path(), dir / "pinchlet_shot.jpg");
    EXPECT_EQ(mode_of(dir), 0700u);

    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(shot_path(), dir / "pinchlet_shot.jpg");
    EXPECT_EQ(mode_of(dir), 0700u); // loosened modes are tightened again
}

TEST(ShotPath, RefusesASymlinkPlantedInPlaceOfTheDirectory)
{
    TempDir runtime, elsewhere;
    ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.path().string());
    fs::permissions(elsewhere.path(), static_cast<fs::perms>(0755));
    fs::create_directory_symlink(elsewhere.path(), runtime / "pinchlet");
    EXPECT_EQ(shot_path(), fs::path());
    EXPECT_EQ(capture_screen(shot_path()), std::nullopt);
    EXPECT_EQ(mode_of(elsewhere.path()), 0755u); // nothing was changed through the link
}

TEST(ShotPath, FallsBackToAUserDirectoryInTheTemporaryDirectory)
{
    TempDir temp;
    ScopedEnv tmpdir("TMPDIR", temp.path().string());
    ScopedEnv xdg("XDG_RUNTIME_DIR", "relative/is/unusable");
    fs::path dir = temp / ("pinchlet-" + std::to_string(geteuid()));
    EXPECT_EQ(shot_path(), dir / "pinchlet_shot.jpg");
    EXPECT_EQ(mode_of(dir), 0700u);
}

} // namespace
