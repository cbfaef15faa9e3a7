#include "behaviours/reflog_tail.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <system_error>

namespace {
constexpr std::uintmax_t TAIL_MAX = 1 << 20;
}

bool is_commit_line(std::string_view line)
{
    const auto tab = line.find('\t');
    return tab != std::string_view::npos && line.substr(tab + 1).starts_with("commit");
}

TailScan scan_reflog_lines(std::string_view bytes)
{
    TailScan scan;
    for (std::size_t end; (end = bytes.find('\n', scan.consumed)) != std::string_view::npos;) {
        scan.commit = scan.commit || is_commit_line(bytes.substr(scan.consumed, end - scan.consumed));
        scan.consumed = end + 1;
    }
    return scan;
}

bool read_reflog_tail(const std::filesystem::path& file, std::uintmax_t& offset)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec)
        return false;
    if (size < offset) {
        offset = size;
        return false;
    }
    const std::uintmax_t from = std::max(offset, size > TAIL_MAX ? size - TAIL_MAX : 0);
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    std::string bytes(static_cast<std::size_t>(size - from), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    const TailScan scan = scan_reflog_lines(bytes);
    offset = from + scan.consumed;
    return scan.commit;
}

std::filesystem::path resolve_reflog(const std::filesystem::path& logs_head)
{
    const std::filesystem::path dot_git = logs_head.parent_path().parent_path();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(dot_git, ec))
        return logs_head;
    std::ifstream in(dot_git);
    std::string line;
    std::getline(in, line, '\n');
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (!line.starts_with("gitdir: "))
        return logs_head;
    const std::filesystem::path git_dir = dot_git.parent_path() / line.substr(8);
    return git_dir / "logs" / "HEAD";
}
