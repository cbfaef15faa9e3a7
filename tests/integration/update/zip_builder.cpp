#include "zip_builder.h"

#include "temp_dir.h"

#include <zip.h>

#include <stdexcept>

std::string make_zip(const std::vector<std::pair<std::string, std::string>>& members)
{
    TempDir dir;
    const auto file = dir / "built.zip";
    int code = 0;
    const std::u8string utf8 = file.u8string(); // libzip takes UTF-8 file names on every system
    zip_t* archive = zip_open(std::string(utf8.begin(), utf8.end()).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        throw std::runtime_error("zip_open failed");
    for (const auto& [name, content] : members) {
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("zip_file_add failed for " + name);
        }
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("zip_close failed");
    }
    return dir.read("built.zip");
}

std::string noise(std::size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    unsigned state = seed;
    for (char& b : bytes) {
        state = state * 1103515245u + 12345u;
        b = static_cast<char>(state >> 16);
    }
    return bytes;
}
