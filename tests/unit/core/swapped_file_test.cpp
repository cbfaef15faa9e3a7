// A file rewritten every few seconds is replaced in one step each time: a reader has the old
// content or the new, whole; it never writes through a link, and leaves no spare behind.
#include "core/swapped_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <optional>

namespace fs = std::filesystem;

namespace {

unsigned mode_of(const fs::path& p)
{
    struct stat info;
    return lstat(p.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

std::string rest_of(std::ifstream& in)
{
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(SwappedFile, EachWriteReplacesTheFileWholeAndTheSpareGoesAtTheEnd)
{
    TempDir dir;
    const fs::path file = dir / "couple_pinchlet.json";
    std::optional<std::ifstream> reader;
    {
        SwappedFile swapped(file);
        std::string before;
        for (const std::string bytes :
             {"{\"ts\": 1.5, \"pos\": [100, 200]}", "{\"ts\": 3}", "{\"ts\": 4.5, \"long\": \"...\"}"}) {
            ASSERT_TRUE(swapped.write(bytes));
            EXPECT_EQ(dir.read("couple_pinchlet.json"), bytes);
            EXPECT_EQ(mode_of(file), 0600u);
            if (reader) {
                EXPECT_EQ(rest_of(*reader), before) << "a reader of the file before the write";
            }
            reader.emplace(file);
            before = bytes;
        }
    }
    EXPECT_EQ(dir.read("couple_pinchlet.json"), "{\"ts\": 4.5, \"long\": \"...\"}");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1) << "the spare is gone";
}

// A link in the file's place, or in the spare's, is replaced by a file of our own; what it points
// to is never written.
TEST(SwappedFile, NeverWritesThroughALink)
{
    for (const char* link : {"couple_pinchlet.json", "couple_pinchlet.json.tmp"}) {
        SCOPED_TRACE(link);
        TempDir dir;
        const fs::path other = dir.write("other.txt", "someone else's");
        fs::create_symlink(other, dir / link);
        SwappedFile swapped(dir / "couple_pinchlet.json");
        for (const std::string bytes : {"{\"ts\": 1}", "{\"ts\": 2}"}) {
            ASSERT_TRUE(swapped.write(bytes));
            EXPECT_EQ(dir.read("couple_pinchlet.json"), bytes);
        }
        EXPECT_FALSE(fs::is_symlink(dir / "couple_pinchlet.json"));
        EXPECT_EQ(dir.read("other.txt"), "someone else's");
    }
}
