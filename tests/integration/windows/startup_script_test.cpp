#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/process_integration.h"
#include "platform/startup_entries.h"
#include "platform/windows/wide_text.h"
#include "temp_dir.h"

namespace {

// APPDATA points at a temporary profile folder for the life of the object.
class StartupFolder : public ::testing::Test {
protected:
    StartupFolder()
    {
        if (const wchar_t* old = _wgetenv(L"APPDATA"))
            saved_ = old;
        _wputenv_s(L"APPDATA", dir.path().wstring().c_str());
    }
    ~StartupFolder() override { _wputenv_s(L"APPDATA", saved_.c_str()); }

    std::filesystem::path startup() const { return dir / "Microsoft/Windows/Start Menu/Programs/Startup"; }

    TempDir dir;

private:
    std::wstring saved_;
};

// Windows Script Host reads a script as UTF-16 when it starts with the byte-order mark.
std::string utf16_with_mark(const std::string& utf8)
{
    std::string bytes = "\xFF\xFE";
    for (wchar_t unit : widen(utf8)) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>((unit >> 8) & 0xFF);
    }
    return bytes;
}

TEST_F(StartupFolder, WritesTheScriptAsUtf16ForPathsOutsideAscii)
{
    std::filesystem::create_directories(startup());
    for (const std::vector<std::string>& command : {
             std::vector<std::string>{"C:\\Program Files\\Pinchlet\\Pinchlet.exe"},
             std::vector<std::string>{"C:\\Users\\Zo\xC3\xAB \"quoted\"\\Pinchlet.exe", "--flag"},
         }) {
        install_startup(command);
        std::string written = dir.read("Microsoft/Windows/Start Menu/Programs/Startup/Pinchlet.vbs");
        EXPECT_EQ(written, utf16_with_mark(startup_vbs(command)));
    }
}

TEST_F(StartupFolder, WritesNothingWithoutAStartupFolder)
{
    install_startup({"C:\\Pinchlet.exe"});
    EXPECT_FALSE(std::filesystem::exists(startup()));
}

} // namespace
