#include "platform/i3_ipc_frames.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::string_view MAGIC = "i3-ipc";
constexpr std::size_t HEADER = MAGIC.size() + 2 * sizeof(std::uint32_t);

void put(std::string& out, std::uint32_t value)
{
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    out.append(bytes, sizeof value);
}

std::uint32_t get(const std::string& in, std::size_t at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, in.data() + at, sizeof value);
    return value;
}

} // namespace

std::string i3_ipc_message(std::uint32_t type, std::string_view payload)
{
    std::string out(MAGIC);
    put(out, static_cast<std::uint32_t>(payload.size()));
    put(out, type);
    out.append(payload);
    return out;
}

void I3IpcReader::feed(std::string_view bytes)
{
    if (!broken_)
        buffer_.append(bytes);
}

std::optional<I3IpcFrame> I3IpcReader::next()
{
    if (broken_)
        return std::nullopt;
    const std::size_t have_magic = std::min(buffer_.size(), MAGIC.size());
    if (std::string_view(buffer_).substr(0, have_magic) != MAGIC.substr(0, have_magic)) {
        broken_ = true;
        buffer_.clear();
        return std::nullopt;
    }
    if (buffer_.size() < HEADER)
        return std::nullopt;
    const std::uint32_t length = get(buffer_, MAGIC.size());
    if (length > MAX_I3_IPC_PAYLOAD) {
        broken_ = true;
        buffer_.clear();
        return std::nullopt;
    }
    if (buffer_.size() - HEADER < length)
        return std::nullopt;
    I3IpcFrame frame{get(buffer_, MAGIC.size() + sizeof(std::uint32_t)), buffer_.substr(HEADER, length)};
    buffer_.erase(0, HEADER + length);
    return frame;
}
