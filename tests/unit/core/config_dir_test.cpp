#include "core/config_dir.h"

#include "core/file_times.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>

using std::filesystem::path;

TEST(ConfigDir, PerSystemAndBuild)
{
    struct Case {
        const char* what;
        bool packaged, is_win, is_mac;
        path appdata;
        path expected;
        path xdg_config_home = "";
    };
    const path home = "/home/ann";
    const path exe_dir = "/opt/pinchlet/bin";
    const Case cases[] = {
        {"Windows with APPDATA", true, true, false, "C:/Users/ann/AppData/Roaming",
         path("C:/Users/ann/AppData/Roaming") / "Pinchlet"},
        {"Windows without APPDATA", true, true, false, "", home / "Pinchlet"},
        {"macOS", true, false, true, "", home / "Library" / "Application Support" / "Pinchlet"},
        {"macOS ignores APPDATA", true, false, true, "/x", home / "Library" / "Application Support" / "Pinchlet"},
        {"Linux", true, false, false, "", home / ".config" / "pinchlet"},
        {"development run on Windows", false, true, false, "C:/AppData", exe_dir},
        {"development run on macOS", false, false, true, "", exe_dir},
        {"development run on Linux", false, false, false, "", exe_dir},
        {"Linux with XDG_CONFIG_HOME", true, false, false, "", path("/data/ann/conf") / "pinchlet", "/data/ann/conf"},
        {"Linux ignores a relative XDG_CONFIG_HOME", true, false, false, "", home / ".config" / "pinchlet", "conf"},
        {"Windows ignores XDG_CONFIG_HOME", true, true, false, "C:/AppData", path("C:/AppData") / "Pinchlet", "/x"},
        {"macOS ignores XDG_CONFIG_HOME", true, false, true, "", home / "Library" / "Application Support" / "Pinchlet",
         "/x"},
        {"development run ignores XDG_CONFIG_HOME", false, false, false, "", exe_dir, "/x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(config_dir_for(c.packaged, c.is_win, c.is_mac, c.appdata, home, exe_dir, c.xdg_config_home),
                  c.expected)
            << c.what;
}

TEST(ConfigDir, CreatedWithParentsAndExistingIsFine)
{
    TempDir dir;
    auto target = dir / "a/b/pinchlet";
    EXPECT_TRUE(create_config_dir(target));
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_TRUE(create_config_dir(target));
    auto file = dir.write("plain", "x");
    EXPECT_FALSE(create_config_dir(file));
    EXPECT_FALSE(create_config_dir(file / "below"));
}

TEST(FileTimes, MissingFileIsZero)
{
    TempDir dir;
    EXPECT_EQ(mtime(dir / "nothing" / ".git" / "logs" / "HEAD"), 0.0);
}

TEST(FileTimes, SecondsSinceTheEpoch)
{
    TempDir dir;
    auto file = dir.write("HEAD", "x");
    auto when = std::chrono::sys_seconds(std::chrono::seconds(1765800000)) + std::chrono::milliseconds(250);
    std::filesystem::last_write_time(file, std::chrono::file_clock::from_sys(when));
    EXPECT_DOUBLE_EQ(mtime(file), 1765800000.25);
}
