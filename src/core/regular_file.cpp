#include "core/regular_file.h"

#include <fcntl.h>

#include <algorithm>
#include <system_error>

#ifdef O_NONBLOCK
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#else
#include <fstream>
#endif

namespace fs = std::filesystem;

namespace {

#ifdef O_NONBLOCK
// Where the file system can hold FIFOs and devices: opened without waiting for a writer, and
// looked at again once open, so that what was swapped in after the first look is not read.
class OpenFile {
public:
    explicit OpenFile(const fs::path& file) : fd_(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
    {
        error_ = fd_ < 0 ? errno : 0;
    }
    ~OpenFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    std::error_code error() const { return {error_, std::generic_category()}; }
    // The file's type and size as it is now open.
    fs::file_type type()
    {
        struct stat info;
        if (::fstat(fd_, &info) != 0) {
            error_ = errno;
            return fs::file_type::unknown;
        }
        size_ = static_cast<std::uintmax_t>(info.st_size);
        if (S_ISREG(info.st_mode))
            return fs::file_type::regular;
        if (S_ISDIR(info.st_mode))
            return fs::file_type::directory;
        if (S_ISFIFO(info.st_mode))
            return fs::file_type::fifo;
        if (S_ISCHR(info.st_mode))
            return fs::file_type::character;
        if (S_ISBLK(info.st_mode))
            return fs::file_type::block;
        return S_ISSOCK(info.st_mode) ? fs::file_type::socket : fs::file_type::unknown;
    }
    std::uintmax_t size() const { return size_; }
    bool seek(std::uintmax_t from)
    {
        if (::lseek(fd_, static_cast<off_t>(from), SEEK_SET) >= 0)
            return true;
        error_ = errno;
        return false;
    }
    // Bytes read into buf (0 at the end of the file), or -1.
    long read_some(char* buf, std::size_t n)
    {
        for (;;) {
            const auto got = ::read(fd_, buf, n);
            if (got >= 0 || errno != EINTR) {
                error_ = got < 0 ? errno : 0;
                return static_cast<long>(got);
            }
        }
    }

private:
    int fd_;
    int error_;
    std::uintmax_t size_ = 0;
};
#else
// Windows: its file system holds no FIFOs or devices, so a path just seen to name a regular file
// opens without waiting.
class OpenFile {
public:
    explicit OpenFile(const fs::path& file) : in_(file, std::ios::binary)
    {
        if (!in_)
            error_ = std::make_error_code(std::errc::permission_denied);
        else
            size_ = fs::file_size(file, error_);
    }

    std::error_code error() const { return error_; }
    fs::file_type type() const { return error_ ? fs::file_type::unknown : fs::file_type::regular; }
    std::uintmax_t size() const { return size_; }
    bool seek(std::uintmax_t from) { return static_cast<bool>(in_.seekg(static_cast<std::streamoff>(from))); }
    long read_some(char* buf, std::size_t n)
    {
        in_.read(buf, static_cast<std::streamsize>(n));
        return in_.bad() ? -1 : static_cast<long>(in_.gcount());
    }

private:
    std::ifstream in_;
    std::error_code error_;
    std::uintmax_t size_ = 0;
};
#endif

FileRead failed(FileRead r, const std::error_code& ec)
{
    r.outcome = FileRead::Outcome::failed;
    r.detail = ec.message();
    return r;
}

FileRead not_regular(FileRead r, fs::file_type type)
{
    r.outcome = FileRead::Outcome::not_regular;
    r.detail = file_kind(type);
    return r;
}

FileRead read_bounded(const fs::path& file, std::uintmax_t from, std::size_t max_bytes, bool whole)
{
    FileRead r;
    r.max_bytes = max_bytes;
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec); // through links
    if (status.type() == fs::file_type::not_found) {
        r.outcome = FileRead::Outcome::missing;
        return r;
    }
    if (ec)
        return failed(std::move(r), ec);
    if (status.type() != fs::file_type::regular)
        return not_regular(std::move(r), status.type());

    OpenFile in(file);
    if (in.error() == std::errc::no_such_file_or_directory) {
        r.outcome = FileRead::Outcome::missing; // gone since the look
        return r;
    }
    if (in.error())
        return failed(std::move(r), in.error());
    const fs::file_type type = in.type();
    if (type != fs::file_type::regular)
        return in.error() ? failed(std::move(r), in.error()) : not_regular(std::move(r), type);
    r.size = in.size();
    if (whole && r.size > max_bytes) {
        r.outcome = FileRead::Outcome::too_large;
        return r;
    }
    if (!whole && from >= r.size) {
        r.outcome = FileRead::Outcome::read;
        return r;
    }
    if (!in.seek(from))
        return failed(std::move(r), in.error());
    // One byte more than taken when the whole file is wanted: a file that grew past the bound
    // while it was read is too large as well.
    const std::size_t want = whole ? max_bytes + 1 : max_bytes;
    r.bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(want, r.size - from)));
    std::size_t have = 0;
    for (;;) {
        if (have == r.bytes.size()) {
            if (have == want)
                break;
            r.bytes.resize(std::min(want, have + 65536));
        }
        const long got = in.read_some(r.bytes.data() + have, r.bytes.size() - have);
        if (got < 0)
            return failed(std::move(r), in.error());
        if (got == 0)
            break;
        have += static_cast<std::size_t>(got);
    }
    r.bytes.resize(have);
    if (have > max_bytes) {
        r.bytes.clear();
        r.outcome = FileRead::Outcome::too_large;
        return r;
    }
    r.outcome = FileRead::Outcome::read;
    return r;
}

} // namespace

std::string FileRead::why() const
{
    switch (outcome) {
    case Outcome::read:
        return {};
    case Outcome::missing:
        return "missing";
    case Outcome::not_regular:
        return detail + ", not a regular file";
    case Outcome::too_large:
        return "larger than " + std::to_string(max_bytes) + " bytes";
    case Outcome::failed:
        break;
    }
    return "cannot be read: " + detail;
}

FileRead read_regular_file(const fs::path& file, std::size_t max_bytes)
{
    return read_bounded(file, 0, max_bytes, true);
}

FileRead read_regular_part(const fs::path& file, std::uintmax_t from, std::size_t max_bytes)
{
    return read_bounded(file, from, max_bytes, false);
}

std::string file_kind(fs::file_type type)
{
    switch (type) {
    case fs::file_type::regular:
        return "a regular file";
    case fs::file_type::directory:
        return "a directory";
    case fs::file_type::symlink:
        return "a symbolic link";
    case fs::file_type::fifo:
        return "a FIFO";
    case fs::file_type::socket:
        return "a socket";
    case fs::file_type::character:
    case fs::file_type::block:
        return "a device";
    default:
        return "something other than a file";
    }
}
