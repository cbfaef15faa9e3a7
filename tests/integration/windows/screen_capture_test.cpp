// Wine's powershell.exe is a stub that ends at once without doing anything: the capture itself is
// not verified here, only where it goes and that nothing stale passes for a screenshot.
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/screen_capture.h"
#include "temp_dir.h"

namespace {

TEST(WindowsScreenCapture, GoesToTheUsersOwnTemporaryFolder)
{
    wchar_t temp[MAX_PATH + 1];
    ASSERT_GT(GetTempPathW(MAX_PATH + 1, temp), 0u);
    EXPECT_EQ(shot_path(), std::filesystem::path(temp) / "pinchlet_shot.jpg");
}

TEST(WindowsScreenCapture, AnOldScreenshotNeverPassesForANewOne)
{
    TempDir dir;
    auto shot = dir.write("it's shot.jpg", "old picture");
    auto taken = capture_screen(shot, 20.0);
    if (taken) {
        EXPECT_NE(dir.read("it's shot.jpg"), "old picture");
    } else {
        EXPECT_FALSE(std::filesystem::exists(shot));
    }
}

} // namespace
