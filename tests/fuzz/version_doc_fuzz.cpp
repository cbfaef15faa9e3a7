// The version document from the product site, and the comparison of versions: any reply body is
// a document or a reason; the comparison is a strict order (never both ways, never a version
// against itself, the same for versions with the same numbers); the page offered is always an
// http or https address.
#include "update/version_check.h"

#include <algorithm>
#include <cctype>

#include "fuzz_check.h"

namespace {

bool is_web_address(const std::string& url)
{
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    return head.starts_with("http://") || head.starts_with("https://");
}

void check_versions(std::string_view a, std::string_view b)
{
    const auto ta = version_tuple(a), tb = version_tuple(b);
    for (const auto& tuple : {ta, tb}) {
        FUZZ_CHECK(!tuple.empty());
        for (const std::string& n : tuple) {
            FUZZ_CHECK(!n.empty());
            FUZZ_CHECK(std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; }));
            FUZZ_CHECK(n == "0" || n[0] != '0');
        }
    }
    const bool a_newer = is_newer_version(a, b), b_newer = is_newer_version(b, a);
    FUZZ_CHECK(!(a_newer && b_newer));
    FUZZ_CHECK(!is_newer_version(a, a));
    if (ta == tb)
        FUZZ_CHECK(!a_newer && !b_newer);
    FUZZ_CHECK(!is_newer_version("", a));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view body = fuzz::bytes(data, size);
    std::string error;
    const auto doc = read_version_doc(body, error);
    FUZZ_CHECK(doc.has_value() == error.empty());
    if (doc) {
        FUZZ_CHECK(doc->is_object());
        const std::string version = doc_version(*doc);
        check_versions(version, APP_VERSION);
        (void)doc_text(*doc, "notes");
        (void)doc_text(*doc, "win");
        const std::string page = download_page(*doc, "https://pinchlet.app");
        FUZZ_CHECK(is_web_address(page));
    }
    // Two versions, split at the first line break.
    const std::size_t cut = std::min(body.find('\n'), body.size());
    check_versions(body.substr(0, cut), body.substr(std::min(cut + 1, body.size())));
    return 0;
}
