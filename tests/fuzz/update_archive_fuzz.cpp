// The downloaded update archive: any bytes give the executable or a reason, never more than the
// limit; an archive holding one member whose base name (after the last '/' or '\') ends in ".exe"
// gives back exactly what was put in, whatever folders, drives or ".." come before it, and one
// with any other name gives nothing.
#include "update/update_archive.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>

#include "fuzz_check.h"

namespace {

const UpdateLimits LIMITS{1 << 20, 64 << 10, 1, 10.0};

std::optional<std::string> extracted(const std::filesystem::path& zip)
{
    const auto out = fuzz::work_dir() / "Pinchlet.exe";
    std::filesystem::remove(out);
    try {
        extract_update_exe(zip, out, LIMITS);
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
    return fuzz::read_file(out);
}

std::string base_name(const std::string& name)
{
    const std::size_t cut = name.find_last_of("/\\");
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

bool exe_name(const std::string& name)
{
    std::string base = base_name(name);
    std::transform(base.begin(), base.end(), base.begin(), [](unsigned char c) { return std::tolower(c); });
    return base.ends_with(".exe");
}

// What stands before the base name never decides, whichever separator ends it; a name that ends in
// a separator is a folder.
void check_name(const std::string& name)
{
    const bool exe = names_update_exe(name);
    FUZZ_CHECK(exe == exe_name(name));
    FUZZ_CHECK(exe == names_update_exe(base_name(name)));
    FUZZ_CHECK(exe == names_update_exe("..\\" + name) && exe == names_update_exe("C:/" + name));
    FUZZ_CHECK(!names_update_exe(name + "/") && !names_update_exe(name + "\\"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::bytes(data, size);
    // The bytes as a downloaded archive.
    const auto zip = fuzz::work_dir() / "update.zip";
    fuzz::write_file(zip, bytes);
    if (const auto exe = extracted(zip))
        FUZZ_CHECK(!exe->empty() && exe->size() <= LIMITS.max_exe_bytes);

    // An archive made of them: the first line is the member's name, the rest its content.
    const std::size_t cut = std::min(bytes.find('\n'), bytes.size());
    const std::string name(bytes.substr(0, std::min(cut, bytes.find('\0'))));
    const std::string content(bytes.substr(std::min(cut + 1, bytes.size())));
    check_name(name);
    std::filesystem::remove(zip);
    int error = 0;
    zip_t* archive = zip_open(zip.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return 0;
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_RAW) < 0) {
        zip_source_free(source);
        zip_discard(archive);
        return 0;
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return 0;
    }
    const auto exe = extracted(zip);
    if (exe_name(name) && !content.empty())
        FUZZ_CHECK(exe == content);
    else if (!exe_name(name))
        FUZZ_CHECK(!exe);
    return 0;
}
