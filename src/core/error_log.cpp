#include "core/error_log.h"

#include "core/local_time.h"
#include "core/utf8_text.h"

#include <ctime>
#include <fstream>
#include <mutex>

namespace {

std::mutex log_mutex;
std::filesystem::path log_path;

void rotate_if_large(const std::filesystem::path& file)
{
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec || size <= LOG_MAX_BYTES)
        return;
    auto older = file;
    older += ".1";
    std::filesystem::rename(file, older, ec);
}

} // namespace

void set_log_file(const std::filesystem::path& file)
{
    std::lock_guard lock(log_mutex);
    log_path = file;
}

std::filesystem::path log_file()
{
    std::lock_guard lock(log_mutex);
    return log_path;
}

void log_err(const std::string& where, const std::string& description) noexcept
{
    try {
        std::lock_guard lock(log_mutex);
        if (log_path.empty())
            return;
        rotate_if_large(log_path);
        std::string entry = "[";
        // Descriptions carry text from outside (a server's error body): written escaped, so that
        // it cannot forge entries or reach a terminal that shows the log as control sequences.
        entry.append(format_local(std::time(nullptr), "%Y-%m-%d %H:%M:%S")).append("] ");
        entry.append(escape_for_log(where, false));
        entry.append("\n").append(escape_for_log(description));
        if (entry.back() != '\n')
            entry += '\n';
        entry += '\n';
        std::ofstream out(log_path, std::ios::binary | std::ios::app);
        out << entry;
    } catch (...) {
        // The log is the last resort: a failure to write it is ignored.
    }
}
