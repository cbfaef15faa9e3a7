#include "platform/screen_capture.h"

namespace fs = std::filesystem;

fs::path shot_path()
{
    // TMPDIR on macOS is a per-user directory that only the user can read.
    std::error_code error;
    fs::path temp = fs::temp_directory_path(error);
    return error ? fs::path() : temp / "pinchlet_shot.jpg";
}

std::vector<std::vector<std::string>> capture_commands(const fs::path& shot)
{
    return {{"screencapture", "-x", "-t", "jpg", shot.string()}};
}
