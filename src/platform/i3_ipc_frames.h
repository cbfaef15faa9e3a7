#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The framing of sway's IPC socket (i3's): the magic "i3-ipc", the payload's length and the
// message type as 32-bit integers in the machine's byte order, then the payload (JSON).
inline constexpr std::uint32_t I3_IPC_SUBSCRIBE = 2;
inline constexpr std::uint32_t I3_IPC_GET_TREE = 4;
// Set in the type of an event; a reply carries its request's type.
inline constexpr std::uint32_t I3_IPC_EVENT = 0x80000000u;
// The longest payload taken: a tree of thousands of windows fits many times over.
inline constexpr std::size_t MAX_I3_IPC_PAYLOAD = 32u << 20;

std::string i3_ipc_message(std::uint32_t type, std::string_view payload);

struct I3IpcFrame {
    std::uint32_t type = 0;
    std::string payload;
    bool operator==(const I3IpcFrame&) const = default;
};

// Cuts the bytes read from the socket into frames. Once the bytes are not i3-ipc (another magic,
// a payload longer than MAX_I3_IPC_PAYLOAD) the stream is broken for good: there is no telling
// where a frame would start again.
class I3IpcReader {
public:
    void feed(std::string_view bytes);
    // The next whole frame; nothing while it has not all come, or once the stream is broken.
    std::optional<I3IpcFrame> next();
    bool broken() const { return broken_; }

private:
    std::string buffer_;
    bool broken_ = false;
};
