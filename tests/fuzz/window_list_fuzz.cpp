// The window list a compositor script sends: whatever the text, an answer within its bounds, and
// every window kept is near the screens with a size of its own.
#include "platform/window_list_json.h"

#include "fuzz_check.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto windows = parse_window_list_json(fuzz::bytes(data, size));
    if (!windows)
        return 0;
    FUZZ_CHECK(windows->size() <= MAX_WINDOW_LIST_ENTRIES);
    for (const CompositorWindow& w : *windows) {
        FUZZ_CHECK(std::abs(w.frame.x) < (1 << 20) && std::abs(w.frame.y) < (1 << 20));
        FUZZ_CHECK(w.frame.width >= 0 && w.frame.width < (1 << 20) && w.frame.height >= 0
                   && w.frame.height < (1 << 20));
    }
    return 0;
}
