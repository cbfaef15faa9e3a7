#include "core/atomic_file.h"

#include <atomic>
#include <fstream>
#include <sstream>

std::optional<std::string> read_file_bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return std::move(bytes).str();
}

bool write_file_atomic(const std::filesystem::path& file, const std::string& bytes)
{
    static std::atomic<unsigned> serial{0};
    auto temp = file;
    temp += ".tmp" + std::to_string(serial++);
    std::error_code ec;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    // The new file keeps the old one's permissions: a config.json made private stays private.
    auto old = std::filesystem::status(file, ec);
    if (!ec && std::filesystem::exists(old))
        std::filesystem::permissions(temp, old.permissions(), ec);
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}
