#include "update/windows_swap.h"

#include "platform/private_dir.h"
#include "update/swap_script.h"
#include "update/update_archive.h"

#include <fstream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

// Removes the folder with everything in it unless told to keep it.
class FolderGuard {
public:
    explicit FolderGuard(fs::path folder) : folder_(std::move(folder)) { }
    ~FolderGuard()
    {
        std::error_code ec;
        if (!keep_)
            fs::remove_all(folder_, ec);
    }
    FolderGuard(const FolderGuard&) = delete;
    FolderGuard& operator=(const FolderGuard&) = delete;
    void keep() { keep_ = true; }

private:
    fs::path folder_;
    bool keep_ = false;
};

std::string utf8(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

void write_file(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + utf8(file));
}

std::string download(HttpClient& http, const std::string& url, const UpdateLimits& limits)
{
    HttpRequest request{
        url, {{"Cache-Control", "no-cache"}}, {}, limits.timeout_s, static_cast<std::size_t>(limits.max_zip_bytes)};
    HttpReply reply = http.get(request);
    if (!reply.error.empty())
        throw std::runtime_error("update download failed: " + reply.error);
    if (reply.status < 200 || reply.status > 299)
        throw std::runtime_error("update download failed: HTTP status " + std::to_string(reply.status));
    return std::move(reply.body);
}

} // namespace

fs::path prepare_windows_swap(HttpClient& http, const std::string& win_zip_url, const SelfUpdateSettings& settings)
{
    std::error_code ec;
    const fs::path own_exe = fs::absolute(settings.own_exe, ec);
    if (ec || settings.own_exe.empty())
        throw std::runtime_error("cannot tell where the program's executable is");
    const fs::path folder = make_private_temp_dir("pinchlet_upd_");
    if (folder.empty())
        throw std::runtime_error("cannot make a private temporary folder");
    FolderGuard guard(folder);

    const fs::path zip = folder / "update.zip";
    write_file(zip, download(http, win_zip_url, settings.limits));
    const fs::path new_exe = folder / NEW_EXE_NAME;
    extract_update_exe(zip, new_exe, settings.limits);
    // Nothing needs the archive once its executable is out: it does not stay in the temporary
    // folder after the update (the swap script removes the rest).
    fs::remove(zip, ec);
    const std::string problem =
        settings.check_signature ? settings.check_signature(new_exe, own_exe) : "no signature check";
    if (!problem.empty())
        throw std::runtime_error("update exe refused: " + problem);

    const auto script = swap_script(utf8(new_exe), utf8(own_exe));
    if (!script)
        throw std::runtime_error("a path of the update cannot be written in a batch file (only ASCII): "
                                 + utf8(own_exe));
    const fs::path bat = folder / "swap.bat";
    write_file(bat, *script);
    guard.keep();
    return bat;
}
