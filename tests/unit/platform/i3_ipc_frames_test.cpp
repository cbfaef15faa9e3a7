// The framing of sway's IPC socket: messages out, frames in however the bytes arrive.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/i3_ipc_frames.h"

namespace {

std::string header(std::uint32_t length, std::uint32_t type)
{
    std::string out = "i3-ipc";
    out.append(reinterpret_cast<const char*>(&length), 4);
    out.append(reinterpret_cast<const char*>(&type), 4);
    return out;
}

} // namespace

TEST(I3IpcFrames, AMessageIsMagicLengthTypeAndPayload)
{
    EXPECT_EQ(i3_ipc_message(I3_IPC_GET_TREE, ""), header(0, 4));
    EXPECT_EQ(i3_ipc_message(I3_IPC_SUBSCRIBE, R"(["window"])"), header(10, 2) + R"(["window"])");
}

TEST(I3IpcFrames, FramesComeWholeHoweverTheBytesAreCut)
{
    const std::string stream = i3_ipc_message(I3_IPC_GET_TREE, R"({"nodes": []})")
        + i3_ipc_message(I3_IPC_EVENT | 3, R"({"change": "move"})") + i3_ipc_message(I3_IPC_SUBSCRIBE, "");
    const std::vector<I3IpcFrame> expected = {
        {I3_IPC_GET_TREE, R"({"nodes": []})"}, {I3_IPC_EVENT | 3, R"({"change": "move"})"}, {I3_IPC_SUBSCRIBE, ""}};
    for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{7}, stream.size()}) {
        SCOPED_TRACE(piece);
        I3IpcReader reader;
        std::vector<I3IpcFrame> frames;
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            reader.feed(std::string_view(stream).substr(at, piece));
            while (auto frame = reader.next())
                frames.push_back(*frame);
        }
        EXPECT_EQ(frames, expected);
        EXPECT_FALSE(reader.broken());
    }
}

TEST(I3IpcFrames, BytesThatAreNotI3IpcBreakTheStreamForGood)
{
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"another magic", "i3-ipX" + header(0, 4).substr(6)},
        {"another magic, seen before the header is whole", "HTTP/1"},
        {"a payload past the bound", header(static_cast<std::uint32_t>(MAX_I3_IPC_PAYLOAD + 1), 4)},
        {"a payload of 4 GiB", header(0xffffffffu, 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        I3IpcReader reader;
        reader.feed(c.bytes);
        EXPECT_EQ(reader.next(), std::nullopt);
        EXPECT_TRUE(reader.broken());
        reader.feed(i3_ipc_message(I3_IPC_GET_TREE, "{}"));
        EXPECT_EQ(reader.next(), std::nullopt);
    }
    // A payload of the bound itself is waited for.
    I3IpcReader reader;
    reader.feed(header(static_cast<std::uint32_t>(MAX_I3_IPC_PAYLOAD), 4));
    EXPECT_EQ(reader.next(), std::nullopt);
    EXPECT_FALSE(reader.broken());
}
