#include "core/private_file.h"

#include <fcntl.h>

#ifdef O_NONBLOCK
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#else
#include <fstream>
#endif

namespace fs = std::filesystem;

#ifdef O_NONBLOCK
// Where the file system has modes: the mode is given when the file or folder is made (the umask can
// only narrow it further), and the data and the folder's entries can be flushed to the disk.
namespace {

std::error_code last_error()
{
    return {errno, std::generic_category()};
}

} // namespace

struct PrivateFile::Handle {
    int fd = -1;
};

PrivateFile PrivateFile::create(const fs::path& file, std::error_code& error)
{
    PrivateFile made;
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = last_error();
        return made;
    }
    error.clear();
    made.handle_ = new Handle{fd};
    return made;
}

std::error_code PrivateFile::write(std::string_view bytes)
{
    if (!is_open())
        return std::make_error_code(std::errc::bad_file_descriptor);
    while (!bytes.empty()) {
        const ssize_t n = ::write(handle_->fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? last_error() : std::make_error_code(std::errc::io_error);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

std::error_code PrivateFile::flush_to_disk()
{
    if (!is_open())
        return std::make_error_code(std::errc::bad_file_descriptor);
    return ::fsync(handle_->fd) == 0 ? std::error_code() : last_error();
}

std::error_code PrivateFile::close()
{
    if (!is_open())
        return {};
    // The descriptor is gone whatever close says (also after EINTR, on Linux).
    const int result = ::close(handle_->fd);
    const std::error_code error = result == 0 || errno == EINTR ? std::error_code() : last_error();
    delete handle_;
    handle_ = nullptr;
    return error;
}

bool create_private_dirs(const fs::path& dir, std::error_code& error)
{
    error.clear();
    if (fs::is_directory(dir, error))
        return true;
    const fs::path parent = dir.parent_path();
    if (!parent.empty() && parent != dir && !create_private_dirs(parent, error))
        return false;
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        error = last_error();
        return false;
    }
    return fs::is_directory(dir, error);
}

std::error_code flush_folder_to_disk(const fs::path& dir)
{
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return last_error();
    const std::error_code error = ::fsync(fd) == 0 ? std::error_code() : last_error();
    ::close(fd);
    return error;
}
#else
// Windows: a file in the user's own profile is the user's alone by the folder's access list, so
// there are no modes to give; the file system flushes on its own.
struct PrivateFile::Handle {
    std::ofstream out;
};

PrivateFile PrivateFile::create(const fs::path& file, std::error_code& error)
{
    PrivateFile made;
    if (fs::symlink_status(file, error).type() != fs::file_type::not_found) {
        if (!error)
            error = std::make_error_code(std::errc::file_exists);
        return made;
    }
    made.handle_ = new Handle{std::ofstream(file, std::ios::binary)};
    if (made.handle_->out) {
        error.clear();
    } else {
        error = std::make_error_code(std::errc::permission_denied);
        delete made.handle_;
        made.handle_ = nullptr;
    }
    return made;
}

std::error_code PrivateFile::write(std::string_view bytes)
{
    if (!is_open())
        return std::make_error_code(std::errc::bad_file_descriptor);
    handle_->out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return handle_->out ? std::error_code() : std::make_error_code(std::errc::io_error);
}

std::error_code PrivateFile::flush_to_disk()
{
    if (!is_open())
        return std::make_error_code(std::errc::bad_file_descriptor);
    handle_->out.flush();
    return handle_->out ? std::error_code() : std::make_error_code(std::errc::io_error);
}

std::error_code PrivateFile::close()
{
    if (!is_open())
        return {};
    handle_->out.close();
    const bool ok = static_cast<bool>(handle_->out);
    delete handle_;
    handle_ = nullptr;
    return ok ? std::error_code() : std::make_error_code(std::errc::io_error);
}

bool create_private_dirs(const fs::path& dir, std::error_code& error)
{
    fs::create_directories(dir, error);
    return fs::is_directory(dir, error);
}

std::error_code flush_folder_to_disk(const fs::path&)
{
    return {};
}
#endif

PrivateFile::~PrivateFile()
{
    close();
}

PrivateFile::PrivateFile(PrivateFile&& other) noexcept : handle_(other.handle_)
{
    other.handle_ = nullptr;
}

bool PrivateFile::is_open() const
{
    return handle_ != nullptr;
}
