#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/system.h"

// Folder names outside the ANSI code page (a profile named in Japanese on a Western system)
// come through whole, both as a path and as UTF-8 text.
TEST(Environment, FolderNamesOutsideTheCodePageComeThroughWhole)
{
    const std::wstring folder = L"C:\\Users\\Zo\u00eb \u65e5\u672c\\AppData\\Roaming";
    ASSERT_EQ(_wputenv_s(L"PINCHLET_TEST_FOLDER", folder.c_str()), 0);
    EXPECT_EQ(env_path("PINCHLET_TEST_FOLDER"), std::filesystem::path(folder));
    EXPECT_EQ(env_var("PINCHLET_TEST_FOLDER"), "C:\\Users\\Zo\xC3\xAB \xE6\x97\xA5\xE6\x9C\xAC\\AppData\\Roaming");
    _wputenv_s(L"PINCHLET_TEST_FOLDER", L"");
    EXPECT_TRUE(env_path("PINCHLET_TEST_FOLDER").empty());
    EXPECT_EQ(env_var("PINCHLET_TEST_FOLDER"), "");
}
