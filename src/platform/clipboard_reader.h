#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

// Larger copies are not read: the pet only needs to know that they are large.
inline constexpr std::size_t CLIP_MAX_BYTES = std::size_t{4} << 20;

// A copy the reader found: its text, or, for one larger than CLIP_MAX_BYTES by what its owner
// announced, only that (`text` is then empty and was never read).
struct Copied {
    std::string text;
    bool too_large = false;
    bool operator==(const Copied&) const = default;
};

// The text of the system clipboard (the CLIPBOARD selection, not the primary selection), read
// so that the caller never waits on the program that owns it. Text a password manager marks as
// secret is never handed out. GUI thread only.
class ClipboardReader {
public:
    virtual ~ClipboardReader() = default;

    // The clipboard's copy when it changed since the last call and its read has finished;
    // nothing when it did not change, holds no text, or could not be read. Returns at once.
    virtual std::optional<Copied> take() = 0;

    // Requests to the display server that waited for an answer, since the reader was made
    // (readers that ask the toolkit count none).
    virtual long long round_trips() const = 0;
};

// The reader for this system: on an X display one with its own connection that gives up on an
// owner that has not answered for `give_up_after` seconds; elsewhere the toolkit's clipboard.
std::unique_ptr<ClipboardReader> make_clipboard_reader(double give_up_after = 2.0);

// The toolkit's clipboard, read when it reports a change.
std::unique_ptr<ClipboardReader> make_toolkit_clipboard_reader();
