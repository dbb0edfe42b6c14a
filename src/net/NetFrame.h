// The frame layout of the game-server stream, both directions: 2-byte little-endian total length
// (header included), a check byte, a 2-byte little-endian command id, the payload. Everything from the
// command id on is scrambled with the shared byte maps. NetFrameReceiver turns a byte stream back into
// frames; it owns no socket, so the fuzzer and the tests drive it directly.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace halvor {

struct NetFrame {
    std::uint16_t cmdId = 0;
    std::vector<std::uint8_t> payload;
};

struct NetFrameFormat {
    static constexpr std::size_t HeadLen = 5;
    static constexpr std::size_t CheckCodeIndex = 2;
    // The length field is 16 bits and counts the header.
    static constexpr std::size_t MaxPayload = 0xFFFF - HeadLen;
};

// Appends one scrambled frame; the caller keeps payloadLen <= NetFrameFormat::MaxPayload.
void AppendNetFrame(std::vector<std::uint8_t>& out, std::uint16_t cmdId, const std::uint8_t* payload,
                    std::size_t payloadLen);

class NetFrameReceiver {
public:
    // Takes the next bytes of the stream and appends every frame they complete, in order, to out
    // (descrambled). A partial frame waits for more bytes. Returns false on a length below the header
    // size: the stream cannot be resynchronised, so the receiver stays failed until Reset.
    bool Feed(const std::uint8_t* data, std::size_t size, std::vector<NetFrame>& out);
    void Reset();

    // Bytes held for a frame not yet complete (never more than one frame's worth).
    std::size_t Buffered() const { return stream_.size(); }
    bool failed() const { return failed_; }

private:
    std::vector<std::uint8_t> stream_;
    bool failed_ = false;
};

} // namespace halvor
