// Saves go through a temporary file beside the file, renamed over it: what a crashed run left
// there neither stops a save nor stays.
#include "core/atomic_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

std::set<std::string> entries(const TempDir& dir)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(AtomicFile, TemporaryFilesLeftByACrashNeitherStopASaveNorStay)
{
    TempDir dir;
    const auto file = dir.write("state.json", "old");
    // What runs that crashed part-way through saves left, under the names of this program's
    // versions (counting from 0 in every run, and one run's own), beside files that are no such thing.
    for (int n = 0; n < 41; ++n)
        dir.write("state.json.tmp" + std::to_string(n), "half");
    dir.write("state.json.tmp-00c0ffee00c0ffee-0", "half");
    dir.write("state.json.tmp.mine", "the user's");
    dir.write("config.json.tmp0", "another file's");

    std::string why;
    EXPECT_TRUE(write_file_atomic(file, "new", &why, Flush::to_disk)) << why;
    EXPECT_EQ(dir.read("state.json"), "new");
    EXPECT_EQ(entries(dir), (std::set<std::string>{"state.json", "state.json.tmp.mine", "config.json.tmp0"}));

    // Planted again while the run goes on: this run's names are its own.
    for (int n = 0; n < 41; ++n)
        dir.write("state.json.tmp" + std::to_string(n), "half");
    for (int save = 0; save < 3; ++save)
        EXPECT_TRUE(write_file_atomic(file, "newer " + std::to_string(save), &why)) << why;
    EXPECT_EQ(dir.read("state.json"), "newer 2");
}

} // namespace
