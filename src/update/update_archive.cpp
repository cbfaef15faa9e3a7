#include "update/update_archive.h"

#include <zip.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

std::unique_ptr<zip_t, ZipCloser> open_archive(const std::filesystem::path& zip)
{
    int code = 0;
    const std::u8string name = zip.u8string(); // libzip takes UTF-8 file names on every system
    std::unique_ptr<zip_t, ZipCloser> archive(
        zip_open(std::string(name.begin(), name.end()).c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw std::runtime_error("update zip is not a readable ZIP archive: " + reason);
    }
    return archive;
}

// The index of the first member that names the executable, in the order of the archive's directory.
zip_uint64_t find_exe(zip_t* archive)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_uint64_t i = 0; count > 0 && i < static_cast<zip_uint64_t>(count); ++i) {
        const char* name = zip_get_name(archive, i, ZIP_FL_ENC_RAW);
        if (name && names_update_exe(name))
            return i;
    }
    throw std::runtime_error("no exe inside update zip");
}

} // namespace

bool names_update_exe(std::string_view member_name)
{
    const std::size_t cut = member_name.find_last_of("/\\");
    const std::string_view base = cut == std::string_view::npos ? member_name : member_name.substr(cut + 1);
    if (base.size() < 4)
        return false;
    std::string tail(base.substr(base.size() - 4));
    std::transform(tail.begin(), tail.end(), tail.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    return tail == ".exe";
}

void extract_update_exe(const std::filesystem::path& zip, const std::filesystem::path& out, const UpdateLimits& limits)
{
    auto archive = open_archive(zip);
    const zip_uint64_t index = find_exe(archive.get());
    const std::string too_large = "update exe is larger than " + std::to_string(limits.max_exe_bytes) + " bytes";
    zip_stat_t stat;
    if (zip_stat_index(archive.get(), index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)
        && stat.size > limits.max_exe_bytes)
        throw std::runtime_error(too_large);

    std::unique_ptr<zip_file_t, ZipFileCloser> member(zip_fopen_index(archive.get(), index, 0));
    if (!member)
        throw std::runtime_error(std::string("cannot read the exe in the update zip: ") + zip_strerror(archive.get()));
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    std::vector<char> buffer(1 << 16);
    std::uint64_t written = 0;
    for (;;) {
        // The declared size may lie: what counts is what comes out.
        const zip_int64_t got = zip_fread(member.get(), buffer.data(), buffer.size());
        if (got < 0)
            throw std::runtime_error(std::string("update zip is damaged: ") + zip_file_strerror(member.get()));
        if (got == 0)
            break;
        written += static_cast<std::uint64_t>(got);
        if (written > limits.max_exe_bytes)
            throw std::runtime_error(too_large);
        file.write(buffer.data(), static_cast<std::streamsize>(got));
    }
    file.close();
    if (!file)
        throw std::runtime_error("cannot write the update exe");
    if (written < limits.min_exe_bytes)
        throw std::runtime_error("update exe looks too small");
}
