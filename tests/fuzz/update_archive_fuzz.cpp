// The downloaded update archive: any bytes give the executable or a reason, never more than the
// limit; an archive holding one member with a safe name ending in ".exe" gives back exactly what
// was put in, and one with an unsafe name gives nothing.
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

bool exe_name(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name.ends_with(".exe");
}

void check_safe_name(std::string_view name)
{
    if (!is_safe_member_name(name))
        return;
    FUZZ_CHECK(!name.empty() && name[0] != '/');
    FUZZ_CHECK(name.find('\\') == std::string_view::npos && name.find(':') == std::string_view::npos);
    FUZZ_CHECK(std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }));
    FUZZ_CHECK(name != ".." && !name.starts_with("../") && name.find("/../") == std::string_view::npos
               && !name.ends_with("/.."));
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
    check_safe_name(name);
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
    if (!is_safe_member_name(name))
        FUZZ_CHECK(!exe);
    else if (exe_name(name) && !content.empty())
        FUZZ_CHECK(exe == content);
    else if (!exe_name(name))
        FUZZ_CHECK(!exe);
    return 0;
}
