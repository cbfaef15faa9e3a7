// The window lists the compositors send: a compositor script's JSON list, sway's layout tree, and
// sway's IPC stream that carries it. Whatever the bytes, an answer within its bounds, and every
// window kept is near the screens with a size of its own.
#include "platform/i3_ipc_frames.h"
#include "platform/sway_tree.h"
#include "platform/window_list_json.h"

#include "fuzz_check.h"

#include <cstdlib>

namespace {

void check(const std::optional<std::vector<CompositorWindow>>& windows)
{
    if (!windows)
        return;
    FUZZ_CHECK(windows->size() <= MAX_WINDOW_LIST_ENTRIES);
    for (const CompositorWindow& w : *windows) {
        // Title bars above a window (its own, or its container's down to it) add to its frame at
        // most what two coordinates can be.
        FUZZ_CHECK(std::abs(w.frame.x) < (1 << 20) && std::abs(w.frame.y) < (2 << 20));
        FUZZ_CHECK(w.frame.width >= 0 && w.frame.width < (1 << 20) && w.frame.height >= 0
                   && w.frame.height < (3 << 20));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::bytes(data, size);
    check(parse_window_list_json(text));
    check(parse_sway_tree(text, 1));

    // The same bytes as a stream from the socket, cut in two where the first byte says.
    I3IpcReader reader;
    const std::size_t cut = size ? data[0] % (size + 1) : 0;
    for (const std::string_view piece : {text.substr(0, cut), text.substr(cut)}) {
        reader.feed(piece);
        while (auto frame = reader.next()) {
            FUZZ_CHECK(frame->payload.size() <= MAX_I3_IPC_PAYLOAD);
            check(parse_sway_tree(frame->payload, 1));
        }
    }
    return 0;
}
