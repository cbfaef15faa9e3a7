#include "platform/private_dir.h"

#include <windows.h>

#include <random>

std::filesystem::path make_private_temp_dir(const std::string& prefix)
{
    std::error_code ec;
    const auto base = std::filesystem::temp_directory_path(ec);
    if (ec)
        return {};
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto folder = base / (prefix + std::to_string(random()));
        // The user's temporary directory lets only its owner in; a new folder takes its rights.
        // CreateDirectoryW fails when the name exists, so no folder is shared with another run.
        if (CreateDirectoryW(folder.c_str(), nullptr))
            return folder;
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return {};
    }
    return {};
}
