#include "update/swap_script.h"

#include <gtest/gtest.h>

namespace {

TEST(SwapScript, CopiesUntilFreeThenStartsAndCleansUp)
{
    EXPECT_EQ(swap_script(R"(C:\Temp\pinchlet_upd_1\pinchlet_new.exe)", R"(C:\Apps\Pinchlet.exe)"),
              "@echo off\r\n"
              "setlocal DisableDelayedExpansion\r\n"
              "set /a tries=0\r\n"
              ":retry\r\n"
              "ping -n 2 127.0.0.1 >nul\r\n"
              "copy /b /y \"C:\\Temp\\pinchlet_upd_1\\pinchlet_new.exe\" \"C:\\Apps\\Pinchlet.exe\" >nul 2>&1\r\n"
              "if not errorlevel 1 goto start\r\n"
              "set /a tries+=1\r\n"
              "if %tries% lss 40 goto retry\r\n"
              ":start\r\n"
              "start \"\" \"C:\\Apps\\Pinchlet.exe\"\r\n"
              "del /f /q \"C:\\Temp\\pinchlet_upd_1\\pinchlet_new.exe\" >nul 2>&1\r\n"
              "del /f /q \"%~f0\" >nul 2>&1\r\n");
}

TEST(SwapScript, AwkwardPathsAreQuotedOrRefused)
{
    struct Case {
        std::string path;
        std::optional<std::string> start_line; // nothing: refused
    };
    const Case cases[] = {
        {R"(C:\Program Files\Pinchlet\Pinchlet.exe)", R"(start "" "C:\Program Files\Pinchlet\Pinchlet.exe")"},
        {R"(C:\100% crab\Pinchlet.exe)", R"(start "" "C:\100%% crab\Pinchlet.exe")"},
        {R"(C:\%PATH%\Pinchlet.exe)", R"(start "" "C:\%%PATH%%\Pinchlet.exe")"},
        {R"(C:\Tom & Jerry\Pinchlet.exe)", R"(start "" "C:\Tom & Jerry\Pinchlet.exe")"},
        {R"(C:\a^b|c<d>e!f(g)\Pinchlet.exe)", R"(start "" "C:\a^b|c<d>e!f(g)\Pinchlet.exe")"},
        {"C:\\J\xC3\xBCrgen\\Pinchlet.exe", std::nullopt},
        {"C:\\\xE3\x82\xAB\xE3\x83\x8B\\Pinchlet.exe", std::nullopt},
        {"C:\\a\"b\\Pinchlet.exe", std::nullopt},
        {"C:\\a\r\nb\\Pinchlet.exe", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto as_own = swap_script(R"(C:\Temp\new.exe)", c.path);
        const auto as_new = swap_script(c.path, R"(C:\Apps\Pinchlet.exe)");
        ASSERT_EQ(as_own.has_value(), c.start_line.has_value()) << c.path;
        ASSERT_EQ(as_new.has_value(), c.start_line.has_value()) << c.path;
        if (c.start_line) {
            EXPECT_NE(as_own->find("\r\n" + *c.start_line + "\r\n"), std::string::npos) << *as_own;
        }
    }
}

} // namespace
