#include "behaviours/reflog_tail.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "core/regular_file.h"

namespace {

constexpr std::size_t TAIL_MAX = 1 << 20;
// A "gitdir:" line is one path long; a first line that does not end within this many bytes is
// not one, and the rest of the file is never read.
constexpr std::size_t GIT_FILE_HEAD_MAX = 8192;

// Whether the message is from the git command `word`, with or without arguments ("pull: ...",
// "pull --no-rebase origin main: ...").
bool from_command(std::string_view message, std::string_view word)
{
    return message.starts_with(word) && message.size() > word.size()
        && (message[word.size()] == ' ' || message[word.size()] == ':');
}

// A merge the user made, by "git merge" or "git pull": git words it "<command>: Merge made by the
// '<strategy>' strategy."; a fast-forward says "Fast-forward" and makes no commit.
bool is_merge_made(std::string_view message)
{
    return (from_command(message, "merge") || from_command(message, "pull"))
        && message.find(": Merge made by ") != std::string_view::npos;
}

} // namespace

bool is_commit_line(std::string_view line)
{
    const auto tab = line.find('\t');
    if (tab == std::string_view::npos)
        return false;
    const std::string_view message = line.substr(tab + 1);
    return message.starts_with("commit") || message.starts_with("cherry-pick: ") || message.starts_with("revert: ")
        || is_merge_made(message);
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
    const FileRead tail = read_regular_part(file, from, static_cast<std::size_t>(size - from));
    if (!tail.ok())
        return false;
    const TailScan scan = scan_reflog_lines(tail.bytes);
    offset = from + scan.consumed;
    return scan.commit;
}

std::filesystem::path resolve_reflog(const std::filesystem::path& logs_head)
{
    const std::filesystem::path dot_git = logs_head.parent_path().parent_path();
    const FileRead head = read_regular_part(dot_git, 0, GIT_FILE_HEAD_MAX);
    if (!head.ok())
        return logs_head; // a directory, as in most repositories
    std::string_view line = head.bytes;
    const auto end = line.find('\n');
    if (end == std::string_view::npos && head.size > line.size())
        return logs_head; // no line break where a "gitdir:" line would have ended
    line = line.substr(0, end);
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    if (!line.starts_with("gitdir: "))
        return logs_head;
    const std::filesystem::path git_dir = dot_git.parent_path() / line.substr(8);
    return git_dir / "logs" / "HEAD";
}
