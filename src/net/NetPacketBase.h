// One packet of the game-server connection: its kind, a 16-bit command id and an opaque payload.
// Received heartbeat replies and connection-state notices travel through the same queue as data.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace halvor {

enum class MsgType : std::int32_t { HEARTBEAT = 0, DATA = 1, NETSTATE = 2 };

class NetPacketBase {
public:
    using Bytes = std::vector<std::uint8_t>;

    NetPacketBase(MsgType type, std::uint16_t cmdId, std::optional<Bytes> data)
        : msgType(type), CmdId(cmdId), Data(std::move(data)) {}
    virtual ~NetPacketBase() = default;

    // The most a payload may unpack to: a frame carries at most 64 KiB, and a game message that
    // unpacks to more than this is no message but an attack on memory.
    static constexpr std::size_t MaxPayloadSize = 8u << 20;

    // Replace the payload by its gzip form and back; a packet without payload stays as it is.
    // Decompress throws on damaged data and on a payload that unpacks to more than MaxPayloadSize.
    void Compress();
    void Decompress();

    MsgType msgType;
    std::uint16_t CmdId;
    std::optional<Bytes> Data;
};

} // namespace halvor
