#include "core/swapped_file.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "core/atomic_file.h"

#if defined(__linux__) && defined(RENAME_EXCHANGE)
#include <sys/stat.h>
#include <unistd.h>
#define PINCHLET_EXCHANGE 1
#endif

SwappedFile::SwappedFile(std::filesystem::path file) : file_(std::move(file)), spare_(file_.string() + ".tmp")
{
}

SwappedFile::~SwappedFile()
{
    std::error_code ec;
    std::filesystem::remove(spare_, ec);
}

bool SwappedFile::write(const std::string& bytes)
{
    if (exchange_ && write_by_exchange(bytes))
        return true;
    return write_file_atomic(file_, bytes);
}

bool SwappedFile::write_by_exchange(const std::string& bytes)
{
#ifdef PINCHLET_EXCHANGE
    // Only a plain file of our own with no other name is written over: never through a link.
    const int fd = ::open(spare_.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat st { };
    const auto size = static_cast<off_t>(bytes.size());
    bool written = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && ::fchmod(fd, 0600) == 0
        && ::pwrite(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size())
        && ::ftruncate(fd, size) == 0;
    written = ::close(fd) == 0 && written;
    if (!written)
        return false;
    if (::renameat2(AT_FDCWD, spare_.c_str(), AT_FDCWD, file_.c_str(), RENAME_EXCHANGE) == 0)
        return true;
    if (errno == ENOENT) // no file yet: nothing is replaced, so a rename costs no wait
        return std::rename(spare_.c_str(), file_.c_str()) == 0;
    if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)
        exchange_ = false; // this file system cannot
    return false;
#else
    (void)bytes;
    exchange_ = false;
    return false;
#endif
}
