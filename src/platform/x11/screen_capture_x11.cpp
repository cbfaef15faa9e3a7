#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/screen_capture.h"

namespace fs = std::filesystem;

namespace {

// The directory of our own that holds the screenshot: the user's runtime directory when it is
// usable, else one in the shared temporary directory.
fs::path private_dir_candidate()
{
    std::error_code error;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        fs::path dir(runtime);
        if (dir.is_absolute() && fs::is_directory(dir, error) && access(runtime, W_OK | X_OK) == 0)
            return dir / "pinchlet";
    }
    fs::path temp = fs::temp_directory_path(error);
    if (error)
        return {};
    return temp / ("pinchlet-" + std::to_string(geteuid()));
}

// Makes sure `dir` is a real directory (not a symbolic link) owned by this user and closed to
// everyone else; someone else's directory planted there is refused.
bool make_private(const fs::path& dir)
{
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    bool ok = fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid()
        && ((info.st_mode & 0777) == 0700 || fchmod(fd, 0700) == 0);
    close(fd);
    return ok;
}

} // namespace

fs::path shot_path()
{
    fs::path dir = private_dir_candidate();
    if (dir.empty() || !make_private(dir))
        return {};
    return dir / "pinchlet_shot.jpg";
}

std::vector<std::vector<std::string>> capture_commands(const fs::path& shot)
{
    const std::string path = shot.string();
    return {
        {"gnome-screenshot", "-f", path},
        {"spectacle", "-b", "-n", "-o", path},
        {"grim", path},
        {"scrot", "-o", path},
        {"import", "-window", "root", path},
    };
}
