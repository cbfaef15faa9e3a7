#include "core/error_log.h"

#include "core/local_time.h"
#include "core/private_file.h"
#include "core/utf8_text.h"

#include <ctime>
#include <fstream>
#include <mutex>

namespace {

std::mutex log_mutex;
std::filesystem::path log_path;

std::filesystem::path older_generation(const std::filesystem::path& file)
{
    auto older = file;
    return older += ".1";
}

// The log holds window titles and paths: its owner alone may read it. A file left wider by an
// older version or by hand is narrowed.
void keep_private(const std::filesystem::path& file)
{
    namespace fs = std::filesystem;
    constexpr auto others = fs::perms::group_all | fs::perms::others_all;
    std::error_code ec;
    const auto status = fs::status(file, ec);
    if (!ec && fs::is_regular_file(status) && (status.permissions() & others) != fs::perms::none)
        fs::permissions(file, others, fs::perm_options::remove, ec);
}

void rotate_if_large(const std::filesystem::path& file)
{
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec || size <= LOG_MAX_BYTES)
        return;
    std::filesystem::rename(file, older_generation(file), ec);
}

} // namespace

void set_log_file(const std::filesystem::path& file)
{
    std::lock_guard lock(log_mutex);
    log_path = file;
    if (file.empty())
        return;
    keep_private(file);
    keep_private(older_generation(file));
}

std::filesystem::path log_file()
{
    std::lock_guard lock(log_mutex);
    return log_path;
}

std::string log_entry(const std::string& where, const std::string& description)
{
    std::string entry = "[";
    // Descriptions carry text from outside (a server's error body): written escaped, so that
    // it cannot forge entries or reach a terminal that shows the log as control sequences.
    entry.append(format_local(std::time(nullptr), "%Y-%m-%d %H:%M:%S")).append("] ");
    entry.append(escape_for_log(where, false));
    entry.append("\n").append(escape_for_log(description));
    if (entry.back() != '\n')
        entry += '\n';
    return entry += '\n';
}

void log_err(const std::string& where, const std::string& description) noexcept
{
    try {
        std::lock_guard lock(log_mutex);
        if (log_path.empty())
            return;
        rotate_if_large(log_path);
        const std::string entry = log_entry(where, description);
        // A new log is its owner's alone from the moment it exists; the generation rotated aside
        // keeps that mode.
        std::error_code ec;
        if (std::filesystem::symlink_status(log_path, ec).type() == std::filesystem::file_type::not_found)
            PrivateFile::create(log_path, ec);
        std::ofstream out(log_path, std::ios::binary | std::ios::app);
        keep_private(log_path);
        out << entry;
    } catch (...) {
        // The log is the last resort: a failure to write it is ignored.
    }
}
