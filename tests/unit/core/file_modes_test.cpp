// The pet's folder and files are its user's alone from the moment they exist, whatever the umask;
// a save that fails says why in the system's own words.
#include "core/atomic_file.h"
#include "core/config_dir.h"
#include "core/error_log.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

unsigned mode_of(const fs::path& p)
{
    struct stat info;
    return lstat(p.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Runs with the given umask, then puts the old one back.
class WithUmask {
public:
    explicit WithUmask(mode_t mask) : old_(::umask(mask)) { }
    ~WithUmask() { ::umask(old_); }

private:
    mode_t old_;
};

TEST(FileModes, OwnerOnlyFromTheStartUnderAnOpenUmask)
{
    WithUmask open(000);
    TempDir dir;
    const fs::path shared = dir / "shared";
    ASSERT_TRUE(fs::create_directory(shared));
    fs::permissions(shared,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read
                        | fs::perms::others_exec);
    const fs::path conf = dir / "home" / ".config" / "pinchlet";
    ASSERT_TRUE(create_config_dir(conf));
    for (const fs::path& made : {dir / "home", dir / "home" / ".config", conf})
        EXPECT_EQ(mode_of(made), 0700u) << made;
    ASSERT_TRUE(create_config_dir(shared / "pinchlet"));
    EXPECT_EQ(mode_of(shared), 0755u) << "a folder that was there keeps its mode";

    EXPECT_TRUE(write_file_atomic(conf / "state.json", "{}"));
    EXPECT_EQ(mode_of(conf / "state.json"), 0600u);
    set_log_file(conf / "pinchlet.log");
    log_err("watch", "boom");
    set_log_file({});
    EXPECT_EQ(mode_of(conf / "pinchlet.log"), 0600u);
}

// A write cut short by a limit of the system names that limit, and leaves the old file and no
// temporary file behind (a full disk fails the same write, and says "No space left on device").
TEST(FileModes, AFailedWriteNamesItsCause)
{
    TempDir dir;
    const auto file = dir.write("state.json", "old");
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = 4;
    const auto old_handler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string why;
    const bool saved = write_file_atomic(file, "more than four bytes", &why, Flush::to_disk);
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, old_handler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(why, "writing it failed: " + std::make_error_code(std::errc::file_too_large).message());
    EXPECT_EQ(dir.read("state.json"), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

} // namespace
