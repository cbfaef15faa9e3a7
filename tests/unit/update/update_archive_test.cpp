#include "update/update_archive.h"

#include <gtest/gtest.h>

namespace {

TEST(UpdateArchive, ExecutableIsKnownByItsBaseNameAfterEitherSeparator)
{
    struct Case {
        std::string name;
        bool exe;
    };
    const Case cases[] = {
        {"Pinchlet.exe", true},
        {"PINCHLET.EXE", true},
        {"Pinchlet/Pinchlet.Exe", true},
        {"Pinchlet\\Pinchlet.exe", true},
        {"Pinchlet\\bin/Pinchlet.exe", true},
        {"Pinchlet/bin\\Pinchlet.exe", true},
        {"..\\..\\Pinchlet.exe", true},
        {"../Pinchlet.exe", true},
        {"C:\\Windows\\Pinchlet.exe", true},
        {"\\\\server\\share\\Pinchlet.exe", true},
        {"", false},
        {"exe", false},
        {"Pinchlet.exe.txt", false},
        {"Pinchlet_exe", false},
        {"Pinchlet.exe/", false},
        {"Pinchlet.exe\\", false},
        {"Pinchlet.exe\\readme.txt", false},
        {"Pinchlet.exe/readme.txt", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(names_update_exe(c.name), c.exe) << c.name;
}

} // namespace
