/*
 * Packs commands into length-prefixed frames and cuts a byte stream back into them. Command id and
 * payload bytes go through the Send table on the way out and the Recv table on the way in, while
 * the length travels plain. The receiver keeps an unfinished frame in stream_ between calls to
 * Feed.
 */
#include "net/NetFrame.h"

#include "net/NetByteMaps.h"

namespace halvor {

void AppendNetFrame(std::vector<std::uint8_t>& out, std::uint16_t cmdId, const std::uint8_t* payload,
                    std::size_t payloadLen) {
    const auto& send = NetByteMaps::Send;
    // The length counts the header too and goes out low byte first: 300 (0x012C) becomes 0x2C,
    // 0x01.
    const auto length = static_cast<std::uint16_t>(payloadLen + NetFrameFormat::HeadLen);
    const std::size_t at = out.size();
    out.resize(at + length);
    std::uint8_t* frame = out.data() + at;
    frame[0] = static_cast<std::uint8_t>(length & 0xFF);
    frame[1] = static_cast<std::uint8_t>(length >> 8);
    frame[NetFrameFormat::CheckCodeIndex] = NetByteMaps::Recv[length & 0xFF];
    frame[3] = send[cmdId & 0xFF];
    frame[4] = send[cmdId >> 8];
    for (std::size_t i = 0; i < payloadLen; ++i) frame[NetFrameFormat::HeadLen + i] = send[payload[i]];
}

bool NetFrameReceiver::Feed(const std::uint8_t* data, std::size_t size, std::vector<NetFrame>& out) {
    if (failed_) return false;
    // Parse straight from the new bytes when nothing is carried over, which is the common case.
    const bool carried = !stream_.empty();
    if (carried) stream_.insert(stream_.end(), data, data + size);
    // Taken after the insert, which may move the buffer.
    const std::uint8_t* bytes = carried ? stream_.data() : data;
    const std::size_t total = carried ? stream_.size() : size;

    const auto& recv = NetByteMaps::Recv;
    std::size_t pos = 0;
    while (total - pos >= 3) {
        const std::size_t length = bytes[pos] | (static_cast<std::size_t>(bytes[pos + 1]) << 8);
        // No valid frame is shorter than its header, and a length of 0 would keep pos from
        // advancing. Later calls fail until Reset, but frames already put in out stay there.
        if (length < NetFrameFormat::HeadLen) {
            failed_ = true;
            stream_.clear();
            return false;
        }
        // The rest of this frame has yet to arrive; its bytes are carried over to the next call.
        if (total - pos < length) break;
        NetFrame frame;
        frame.cmdId = static_cast<std::uint16_t>(recv[bytes[pos + 3]] | (recv[bytes[pos + 4]] << 8));
        const std::uint8_t* body = bytes + pos + NetFrameFormat::HeadLen;
        frame.payload.assign(body, bytes + pos + length);
        for (auto& b : frame.payload) b = recv[b];
        out.push_back(std::move(frame));
        pos += length;
    }

    if (carried)
        stream_.erase(stream_.begin(), stream_.begin() + static_cast<std::ptrdiff_t>(pos));
    else
        stream_.assign(data + pos, data + size);
    return true;
}

void NetFrameReceiver::Reset() {
    stream_.clear();
    failed_ = false;
}

} // namespace halvor
