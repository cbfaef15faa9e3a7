#include "core/atomic_file.h"

#include <atomic>
#include <fstream>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

std::optional<std::string> read_file_bytes(const std::filesystem::path& file, std::size_t max_bytes)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes;
    char buf[65536];
    while (in) {
        in.read(buf, sizeof buf);
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got > max_bytes - bytes.size())
            return std::nullopt; // more than the caller takes: not read to the end
        bytes.append(buf, got);
    }
    if (in.bad())
        return std::nullopt;
    return bytes;
}

namespace {

// Creates `temp` (which must not exist) readable by its owner only and writes the bytes to it.
bool write_private(const std::filesystem::path& temp, const std::string& bytes)
{
#ifdef _WIN32
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
#else
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = fchmod(fd, 0600) == 0; // the umask could only have narrowed it; be exact
    for (std::size_t done = 0; ok && done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0 && ok;
#endif
}

} // namespace

bool write_file_atomic(const std::filesystem::path& file, const std::string& bytes)
{
    static std::atomic<unsigned> serial{0};
    auto temp = file;
    temp += ".tmp" + std::to_string(serial++);
    std::error_code ec;
    if (!write_private(temp, bytes)) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}
