// What may stand where the pet reads a file from outside: only a regular file is read, without
// ever waiting on what is not one, and within its bound.
#include "core/regular_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Runs `work` on a thread of its own and reports whether it finished without waiting on the FIFO.
// A reader still stuck in its open or read after a generous deadline is let go (a writer opens
// the FIFO and closes it again), so that the test ends either way.
bool finishes_without_waiting(const std::function<void()>& work, const fs::path& fifo)
{
    std::packaged_task<void()> task(work);
    auto done = task.get_future();
    std::thread runner(std::move(task));
    bool waited = false;
    for (std::chrono::milliseconds deadline = 30s; done.wait_for(deadline) != std::future_status::ready;
         deadline = 10ms) {
        waited = true;
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    runner.join();
    return !waited;
}

// A listening UNIX socket at `file`, closed when the object goes.
class Socket {
public:
    explicit Socket(const fs::path& file) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, file.c_str(), sizeof address.sun_path - 1);
        ok_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
            && ::listen(fd_, 1) == 0;
    }
    ~Socket() { ::close(fd_); }
    bool ok() const { return ok_; }

private:
    int fd_;
    bool ok_ = false;
};

struct Kind {
    const char* what;
    std::function<void(const TempDir&, const fs::path&)> make; // puts it at the path
    FileRead::Outcome outcome;
    const char* why; // part of FileRead::why()
};

std::vector<Kind> kinds()
{
    using O = FileRead::Outcome;
    return {
        {"a regular file", [](const TempDir& d, const fs::path& p) { d.write(p.filename(), "{\"commits\": 7}"); },
         O::read, ""},
        {"a link to a regular file",
         [](const TempDir& d, const fs::path& p) {
             d.write("elsewhere.json", "{\"commits\": 7}");
             fs::create_symlink("elsewhere.json", p);
         },
         O::read, ""},
        {"nothing", [](const TempDir&, const fs::path&) {}, O::missing, "missing"},
        {"a dangling link", [](const TempDir&, const fs::path& p) { fs::create_symlink("gone.json", p); }, O::missing,
         "missing"},
        {"a FIFO", [](const TempDir&, const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, O::not_regular,
         "a FIFO, not a regular file"},
        {"a link to a FIFO",
         [](const TempDir& d, const fs::path& p) {
             ASSERT_EQ(::mkfifo((d / "pipe").c_str(), 0600), 0);
             fs::create_symlink(d / "pipe", p);
         },
         O::not_regular, "a FIFO"},
        {"a directory", [](const TempDir&, const fs::path& p) { fs::create_directory(p); }, O::not_regular,
         "a directory"},
        {"a link to a device", [](const TempDir&, const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         O::not_regular, "a device"},
        {"a link to itself", [](const TempDir&, const fs::path& p) { fs::create_symlink(p.filename(), p); }, O::failed,
         "cannot be read"},
        {"a larger file", [](const TempDir& d, const fs::path& p) { d.write(p.filename(), std::string(65, 'x')); },
         O::too_large, "larger than 64 bytes"},
    };
}

TEST(FileKinds, OnlyARegularFileIsReadAndNothingElseIsWaitedOn)
{
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.what);
        TempDir dir;
        const fs::path file = dir / "couple_bimsy.json";
        kind.make(dir, file);
        FileRead got;
        EXPECT_TRUE(finishes_without_waiting([&] { got = read_regular_file(file, 64); }, file));
        EXPECT_EQ(got.outcome, kind.outcome) << got.why();
        EXPECT_NE(got.why().find(kind.why), std::string::npos) << got.why();
        EXPECT_EQ(got.bytes, kind.outcome == FileRead::Outcome::read ? "{\"commits\": 7}" : "");
    }
}

TEST(FileKinds, ASocketIsNotRead)
{
    TempDir dir;
    Socket socket(dir / "couple_bimsy.json");
    ASSERT_TRUE(socket.ok());
    EXPECT_EQ(read_regular_file(dir / "couple_bimsy.json", 64).why(), "a socket, not a regular file");
}

TEST(FileKinds, TheBoundIsExactAndAPartIsReadFromItsOffset)
{
    TempDir dir;
    const auto file = dir.write("HEAD", "0123456789");
    struct Case {
        std::uintmax_t from;
        std::size_t max;
        bool whole;
        FileRead::Outcome outcome;
        std::string bytes;
    } cases[] = {
        {0, 10, true, FileRead::Outcome::read, "0123456789"}, {0, 9, true, FileRead::Outcome::too_large, ""},
        {0, 4, false, FileRead::Outcome::read, "0123"},       {6, 100, false, FileRead::Outcome::read, "6789"},
        {6, 2, false, FileRead::Outcome::read, "67"},         {10, 5, false, FileRead::Outcome::read, ""},
        {99, 5, false, FileRead::Outcome::read, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.max));
        const FileRead got = c.whole ? read_regular_file(file, c.max) : read_regular_part(file, c.from, c.max);
        EXPECT_EQ(got.outcome, c.outcome);
        EXPECT_EQ(got.bytes, c.bytes);
        EXPECT_EQ(got.size, 10u);
    }
}

TEST(FileKinds, AHugeSparseFileIsNeitherReadWholeNorWaitedOn)
{
    TempDir dir;
    const auto file = dir.write(".git", "gitdir: ../main/.git/worktrees/wt");
    fs::resize_file(file, 1ull << 30); // 1 GiB of zero bytes after the line, no line break
    EXPECT_EQ(read_regular_file(file, 4096).outcome, FileRead::Outcome::too_large);
    const FileRead head = read_regular_part(file, 0, 4096);
    EXPECT_EQ(head.bytes.size(), 4096u);
    EXPECT_EQ(head.size, 1ull << 30);
}

TEST(FileKinds, AFileThatReportsNoSizeIsReadToItsEnd)
{
    const fs::path status = "/proc/self/status"; // a regular file of size 0 that holds text
    if (!fs::exists(status))
        GTEST_SKIP() << "no /proc here";
    const FileRead got = read_regular_file(status, 1 << 16);
    EXPECT_TRUE(got.ok()) << got.why();
    EXPECT_NE(got.bytes.find("Name:"), std::string::npos) << got.bytes;
}

} // namespace
