// The HEAD reflog read as git appends to it, and the ".git" file of a linked worktree: a line is
// read once it is complete, whether it came in one piece or two, and nothing is skipped; a ".git"
// file leads to a "logs/HEAD" or is not followed at all.
#include "behaviours/reflog_tail.h"

#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::bytes(data, size);
    const TailScan whole = scan_reflog_lines(bytes);
    FUZZ_CHECK(whole.consumed <= bytes.size());
    FUZZ_CHECK(whole.consumed == 0 || bytes[whole.consumed - 1] == '\n');
    FUZZ_CHECK(bytes.substr(whole.consumed).find('\n') == std::string_view::npos);

    // Written in two pieces (the first byte chooses where it is cut), read after each.
    const auto log = fuzz::work_dir() / "HEAD";
    const std::size_t cut = size ? data[0] % (size + 1) : 0;
    fuzz::write_file(log, bytes.substr(0, cut));
    std::uintmax_t offset = 0;
    bool commit = read_reflog_tail(log, offset);
    FUZZ_CHECK(offset == scan_reflog_lines(bytes.substr(0, cut)).consumed);
    fuzz::write_file(log, bytes);
    commit = read_reflog_tail(log, offset) || commit;
    FUZZ_CHECK(offset == whole.consumed);
    FUZZ_CHECK(commit == whole.commit);
    // Rewritten shorter: nothing counts, and reading goes on from its end.
    if (size > 0) {
        fuzz::write_file(log, bytes.substr(0, size - 1));
        offset = size;
        FUZZ_CHECK(!read_reflog_tail(log, offset));
        FUZZ_CHECK(offset == size - 1);
    }

    // The same bytes as a worktree's ".git" file.
    const auto repo = fuzz::work_dir() / "repo";
    std::filesystem::remove_all(repo);
    std::filesystem::create_directories(repo);
    fuzz::write_file(repo / ".git", bytes);
    const auto configured = repo / ".git" / "logs" / "HEAD";
    const std::filesystem::path resolved = resolve_reflog(configured);
    FUZZ_CHECK(resolved.filename() == "HEAD" && resolved.parent_path().filename() == "logs");
    if (!bytes.starts_with("gitdir: "))
        FUZZ_CHECK(resolved == configured);
    return 0;
}
