#include "core/atomic_file.h"

#include "core/private_file.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <random>
#include <set>

namespace fs = std::filesystem;

namespace {

// The attempts at a temporary name that is taken already (by what another run left under the
// same name, which the clearing did not reach): each tries the next number.
constexpr int NAME_ATTEMPTS = 8;

// A token of this process, different in every run: with the attempt's number it makes a
// temporary name that no other run uses.
const std::string& process_token()
{
    static const std::string token = [] {
        std::random_device device;
        const auto clock = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        const std::uint64_t mixed = (std::uint64_t{device()} << 32 ^ device()) ^ clock * 0x9E3779B97F4A7C15ull;
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(mixed));
        return std::string(text);
    }();
    return token;
}

// Whether `entry` is a temporary file of `name` as this program makes them, now or formerly
// ("<name>.tmp<n>").
bool is_temp_of(const std::string& entry, const std::string& name)
{
    const std::string prefix = name + ".tmp";
    if (!entry.starts_with(prefix) || entry.size() == prefix.size())
        return false;
    const char next = entry[prefix.size()];
    return next == '-' || (next >= '0' && next <= '9');
}

// Removes the temporary files of `file` that an earlier run left, once per file and run: this
// run's own are made only after it.
void clear_stale_temps(const fs::path& file)
{
    static std::mutex mutex;
    static std::set<fs::path> cleared;
    std::lock_guard lock(mutex);
    if (!cleared.insert(file).second)
        return;
    const std::string name = file.filename().string();
    std::error_code ec;
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!is_temp_of(it->path().filename().string(), name) || it->is_directory(ec))
            continue;
        std::error_code ignored;
        fs::remove(it->path(), ignored);
    }
}

// A temporary file beside `file`, made exclusively; not open when none could be made.
PrivateFile make_temp(const fs::path& file, fs::path& temp, std::error_code& error)
{
    static std::atomic<unsigned long long> serial{0};
    for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
        temp = file;
        temp += ".tmp-" + process_token() + "-" + std::to_string(serial++);
        PrivateFile made = PrivateFile::create(temp, error);
        if (made.is_open() || error != std::errc::file_exists)
            return made;
    }
    return PrivateFile::create(temp, error); // still taken: says so
}

// Writes the bytes to the temporary file and closes it; what failed, in words, or empty.
std::string fill(PrivateFile& out, const std::string& bytes, Flush flush)
{
    if (const auto error = out.write(bytes))
        return "writing it failed: " + error.message();
    if (flush == Flush::to_disk)
        if (const auto error = out.flush_to_disk())
            return "flushing it to disk failed: " + error.message();
    if (const auto error = out.close())
        return "writing it failed: " + error.message();
    return {};
}

} // namespace

bool write_file_atomic(const fs::path& file, const std::string& bytes, std::string* why, Flush flush)
{
    const auto failed = [why](std::string what) {
        if (why)
            *why = std::move(what);
        return false;
    };
    clear_stale_temps(file);
    fs::path temp;
    std::error_code ec;
    PrivateFile out = make_temp(file, temp, ec);
    if (!out.is_open())
        return failed("no temporary file could be made beside it: " + ec.message());
    if (std::string problem = fill(out, bytes, flush); !problem.empty()) {
        out.close();
        fs::remove(temp, ec);
        return failed(std::move(problem));
    }
    fs::rename(temp, file, ec);
    if (ec) {
        const std::string reason = ec.message();
        fs::remove(temp, ec);
        return failed("it could not be replaced: " + reason);
    }
    // The rename is on the disk once the folder's entries are: a failure here leaves the new
    // content in place, which later reads see.
    if (flush == Flush::to_disk)
        flush_folder_to_disk(file.parent_path());
    return true;
}
