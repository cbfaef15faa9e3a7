#include "core/atomic_file.h"

#include <atomic>
#include <fstream>

namespace {

// Creates `temp` (which must not exist) readable by its owner only and writes the bytes to it.
bool write_private(const std::filesystem::path& temp, const std::string& bytes)
{
    namespace fs = std::filesystem;
    // Created empty, made owner-only, and only then filled: the bytes are never readable by
    // anyone else, whatever the umask or the old file's mode.
    if (fs::exists(temp) || !std::ofstream(temp, std::ios::binary))
        return false;
    std::error_code ec;
    fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
    if (ec)
        return false;
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

} // namespace

bool write_file_atomic(const std::filesystem::path& file, const std::string& bytes, std::string* why)
{
    static std::atomic<unsigned> serial{0};
    auto temp = file;
    temp += ".tmp" + std::to_string(serial++);
    std::error_code ec;
    if (!write_private(temp, bytes)) {
        std::filesystem::remove(temp, ec);
        if (why)
            *why = "no temporary file could be written beside it";
        return false;
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        if (why)
            *why = "it could not be replaced: " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}
