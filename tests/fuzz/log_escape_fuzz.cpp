// The error log's escaping of text from outside: the escaped text is well-formed UTF-8 without a
// control or direction character (line breaks only where they are kept), no line of it can pass
// for the head of an entry, text that needs no escape is written as it is, and the escaped text
// needs none (escaping twice changes nothing). An entry written to the log holds it whole.
#include "core/error_log.h"
#include "core/utf8_text.h"

#include "fuzz_check.h"

namespace {

bool needs_no_escape(std::string_view text, bool keep_line_breaks)
{
    return escape_for_log(text, keep_line_breaks) == text;
}

void check(std::string_view text, bool keep_line_breaks)
{
    const std::string out = escape_for_log(text, keep_line_breaks);
    FUZZ_CHECK(is_valid_utf8(out));
    FUZZ_CHECK(clean_shown_text(out, keep_line_breaks) == out);
    FUZZ_CHECK(keep_line_breaks || out.find('\n') == std::string::npos);
    FUZZ_CHECK(!keep_line_breaks || (!out.starts_with("[") && out.find("\n[") == std::string::npos));
    FUZZ_CHECK(needs_no_escape(out, keep_line_breaks));
    const bool forged_head = keep_line_breaks && (text.starts_with("[") || text.find("\n[") != std::string::npos);
    if (is_valid_utf8(text) && clean_shown_text(text, keep_line_breaks) == text && !forged_head)
        FUZZ_CHECK(out == text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::bytes(data, size);
    check(text, true);
    check(text, false);

    // The first line is the tag, the rest the description.
    const std::size_t cut = std::min(text.find('\n'), text.size());
    const std::string where(text.substr(0, cut)), description(text.substr(std::min(cut + 1, text.size())));
    const auto file = fuzz::work_dir() / "pinchlet.log";
    std::filesystem::remove(file);
    set_log_file(file);
    log_err(where, description);
    const std::string entry = fuzz::read_file(file);
    FUZZ_CHECK(entry.starts_with("["));
    FUZZ_CHECK(entry.find(escape_for_log(where, false)) != std::string::npos);
    FUZZ_CHECK(entry.find(escape_for_log(description)) != std::string::npos);
    return 0;
}
