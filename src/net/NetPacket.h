// The data packet the scripts build and receive: always of kind DATA.
#pragma once
#include "net/NetPacketBase.h"

namespace halvor {

class NetPacket : public NetPacketBase {
public:
    NetPacket(std::uint16_t cmdId, std::optional<Bytes> data) : NetPacketBase(MsgType::DATA, cmdId, std::move(data)) {}
    explicit NetPacket(const NetPacketBase& other) : NetPacketBase(MsgType::DATA, other.CmdId, other.Data) {}
};

} // namespace halvor
