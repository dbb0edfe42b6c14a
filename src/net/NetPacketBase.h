// One packet of the game-server connection: its kind, a 16-bit command id and an opaque payload.
// Received heartbeat replies and connection-state notices travel through the same queue as data.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace halvor {

enum class MsgType : std::int32_t { HEARTBEAT = 0, DATA = 1, NETSTATE = 2 };

class NetPacketBase {
public:
    using Bytes = std::vector<std::uint8_t>;

    NetPacketBase(MsgType msgType, std::uint16_t cmdId, std::optional<Bytes> data)
        : msgType(msgType), CmdId(cmdId), Data(std::move(data)) {}
    virtual ~NetPacketBase() = default;

    // Replace the payload by its gzip form and back; a packet without payload stays as it is.
    void Compress();
    void Decompress();

    MsgType msgType;
    std::uint16_t CmdId;
    std::optional<Bytes> Data;
};

} // namespace halvor
