#include "temp_dir.h"
#include "update/update_archive.h"
#include "zip_builder.h"

#include <gtest/gtest.h>

#include <set>

namespace {

namespace fs = std::filesystem;

// Archives as Windows and other tools write them: the first member whose base name ends in ".exe"
// comes out, and only ever as the file it is asked for, wherever its name points.
TEST(UpdateArchiveFile, FirstExeByBaseNameIsWrittenOnlyUnderTheGivenName)
{
    const UpdateLimits limits{1 << 20, 1 << 16, 4, 10.0};
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> members;
        std::string exe; // the content that must come out
    };
    const Case cases[] = {
        {"backslash folders", {{"Pinchlet\\readme.txt", "hi"}, {"Pinchlet\\Pinchlet.exe", "MZ first"}}, "MZ first"},
        {"mixed separators", {{"Pinchlet\\bin/Pinchlet.EXE", "MZ mixed"}, {"Pinchlet.exe", "MZ later"}}, "MZ mixed"},
        {"mixed the other way", {{"Pinchlet/bin\\Pinchlet.exe", "MZ other"}}, "MZ other"},
        {"folders named like an exe come first",
         {{"Pinchlet.exe\\", ""}, {"Pinchlet.exe/", ""}, {"Pinchlet.exe\\readme.txt", "no"}, {"b\\p.exe", "MZ p"}},
         "MZ p"},
        {"climbing with backslashes", {{"..\\..\\..\\Pinchlet.exe", "MZ up"}}, "MZ up"},
        {"climbing with slashes", {{"Pinchlet/../../../Pinchlet.exe", "MZ up"}}, "MZ up"},
        {"absolute", {{"/tmp/Pinchlet.exe", "MZ abs"}}, "MZ abs"},
        {"drive letter", {{"C:\\Windows\\Pinchlet.exe", "MZ drive"}}, "MZ drive"},
        {"drive-relative", {{"C:Pinchlet.exe", "MZ drive"}}, "MZ drive"},
        {"network share", {{"\\\\server\\share\\Pinchlet.exe", "MZ share"}}, "MZ share"},
        {"a hostile name beside the exe", {{"Pinchlet.exe", "MZ good"}, {"..\\evil.dll", "x"}}, "MZ good"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir root;
        const fs::path zip = root.write("update.zip", make_zip(c.members));
        fs::create_directory(root / "private");
        const fs::path out = root / "private" / "new.exe";
        extract_update_exe(zip, out, limits);
        EXPECT_EQ(root.read("private/new.exe"), c.exe);
        std::set<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(root.path()))
            files.insert(fs::relative(entry.path(), root.path()));
        EXPECT_EQ(files, (std::set<fs::path>{"update.zip", "private", "private/new.exe"}));
    }
}

TEST(UpdateArchiveFile, ArchivesWithoutAFittingExeAreRefused)
{
    const UpdateLimits limits{1 << 20, 1 << 16, 4, 10.0};
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> members;
        const char* reason;
    };
    const Case cases[] = {
        {"no exe",
         {{"readme.txt", "MZ"}, {"Pinchlet.exe.txt", "MZ"}, {"Pinchlet.exe\\readme.txt", "MZ"}},
         "no exe inside update zip"},
        {"only a folder named like one", {{"Pinchlet.exe\\", ""}, {"Pinchlet.exe/", ""}}, "no exe inside update zip"},
        {"too small behind backslashes", {{"Pinchlet\\Pinchlet.exe", "MZ"}}, "update exe looks too small"},
        {"bomb behind backslashes",
         {{"Pinchlet\\Pinchlet.exe", std::string((1 << 16) + 1, '\0')}},
         "larger than 65536 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir root;
        const fs::path zip = root.write("update.zip", make_zip(c.members));
        try {
            extract_update_exe(zip, root / "new.exe", limits);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

} // namespace
