#include "platform/private_dir.h"

#include <cstdlib>

std::filesystem::path make_private_temp_dir(const std::string& prefix)
{
    std::error_code ec;
    const auto base = std::filesystem::temp_directory_path(ec);
    if (ec)
        return {};
    std::string name = (base / (prefix + "XXXXXX")).string();
    // mkdtemp makes the folder with mode 0700 under a name nobody else holds.
    if (!mkdtemp(name.data()))
        return {};
    return name;
}
