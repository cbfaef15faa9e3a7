#include "update/update_archive.h"

#include <gtest/gtest.h>

namespace {

TEST(UpdateArchive, MemberNamesThatLeaveTheirFolderAreUnsafe)
{
    struct Case {
        std::string name;
        bool safe;
    };
    const Case cases[] = {
        {"pinchlet.exe", true},
        {"Pinchlet/pinchlet.exe", true},
        {"Pinchlet/", true},
        {"a..b/x...exe", true},
        {"./pinchlet.exe", true},
        {"", false},
        {"..", false},
        {"../pinchlet.exe", false},
        {"Pinchlet/../../pinchlet.exe", false},
        {"Pinchlet/..", false},
        {"/tmp/pinchlet.exe", false},
        {"//server/share/pinchlet.exe", false},
        {"C:pinchlet.exe", false},
        {"C:/Windows/pinchlet.exe", false},
        {"pinchlet.exe:stream", false},
        {"..\\..\\pinchlet.exe", false},
        {"Pinchlet\\pinchlet.exe", false},
        {"\\\\server\\share\\pinchlet.exe", false},
        {"pinch\nlet.exe", false},
        {std::string("pinch\0let.exe", 13), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_safe_member_name(c.name), c.safe) << c.name;
}

} // namespace
