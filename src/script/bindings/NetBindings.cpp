// Networking: the game-server connection and its packets, the HTTP helper and network information.
// Packet payloads are Lua strings; no payload is nil.
#include <optional>

#include "net/HttpHelper.h"
#include "net/NetPacket.h"
#include "net/NetUtils.h"
#include "net/SocketClient.h"
#include "script/binding/Class.h"
#include "script/bindings/Bindings.h"

namespace halvor {
namespace {

// Exposes packets, the socket client, HTTP posts and network information to Lua. A packet's
// payload is an optional byte vector in C++ and an optional string in Lua, and ToText and ToBytes
// translate at that border, keeping an absent payload apart from an empty one. Scripts create a
// SocketClient and packets through New, which gives shared ownership, and set the callback fields
// to hear of connection events and messages. BindNet runs the packet and connection bindings
// first, then adds the two static helpers.
std::optional<std::string> ToText(const std::optional<NetPacketBase::Bytes>& data) {
    if (!data) return std::nullopt;
    return std::string(data->begin(), data->end());
}
// Only nil becomes nullopt. An empty string gives a present vector of length zero, so Data = ""
// and Data = nil leave the packet in different states.
std::optional<NetPacketBase::Bytes> ToBytes(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return NetPacketBase::Bytes(text->begin(), text->end());
}

// The base class is registered before NetPacket, which names it in Base; keep that order when
// adding packet types.
void BindPackets(lua_State* L) {
    lua::Enum<MsgType>(L, "MsgType")
        .Value("HEARTBEAT", MsgType::HEARTBEAT)
        .Value("DATA", MsgType::DATA)
        .Value("NETSTATE", MsgType::NETSTATE);
    // Data is converted on each access: reading copies the whole payload into a new string, and
    // writing replaces it whole. A string read earlier does not follow later changes to the
    // packet, and a loop over the payload should read Data once.
    lua::Class<NetPacketBase>(L, "NetPacketBase")
        .Field("msgType", &NetPacketBase::msgType)
        .Field("CmdId", &NetPacketBase::CmdId)
        .Property(
            "Data", [](const NetPacketBase& p) { return ToText(p.Data); },
            [](NetPacketBase& p, std::optional<std::string> data) { p.Data = ToBytes(data); })
        .Method("Compress", &NetPacketBase::Compress)
        .Method("Decompress", &NetPacketBase::Decompress);
    // The one-argument New does the same as passing nil for the payload. The command id is a
    // 16-bit unsigned number, so its range is 0 to 65535.
    lua::Class<NetPacket>(L, "NetPacket")
        .Base<NetPacketBase>()
        .StaticMethod("New",
                      [](std::uint16_t cmdId, std::optional<std::string> data) {
                          return std::make_shared<NetPacket>(cmdId, ToBytes(data));
                      })
        .StaticMethod("New", [](std::uint16_t cmdId) { return std::make_shared<NetPacket>(cmdId, std::nullopt); });
}

// Follows the same order as the packets: status enum, base class, then the client derived from it.
void BindConnection(lua_State* L) {
    using Status = SocketClientBase::NetworkStatus;
    lua::Enum<Status>(L, "SocketClientBase.NetworkStatus")
        .Value("NONE", Status::NONE)
        .Value("CLOSED", Status::CLOSED)
        .Value("CONNECTING", Status::CONNECTING)
        .Value("CONNECTED", Status::CONNECTED)
        .Value("DISCONNECTED", Status::DISCONNECTED)
        .Value("TIMEOUT", Status::TIMEOUT)
        .Value("ERROR", Status::ERROR)
        .Value("KICK", Status::KICK);
    // Status, socket type, host and port are registered with a getter alone, while the callbacks
    // are fields that scripts assign. This class has no New, so scripts obtain a connection
    // through SocketClient.
    lua::Class<SocketClientBase>(L, "SocketClientBase")
        // A nil host does nothing, as an empty one does.
        .Method("Connect", [](SocketClientBase& c, std::optional<std::string> host,
                              int port) { c.Connect(host.value_or(""), port); })
        .Method("SendBase", &SocketClientBase::SendBase)
        .Method("SendHeartBeat", &SocketClientBase::SendHeartBeat)
        .Method("Disconnect", &SocketClientBase::Disconnect)
        .Method("IsConnected", &SocketClientBase::IsConnected)
        .Method("Update", &SocketClientBase::Update)
        .Property("_networkStatus", &SocketClientBase::_networkStatus)
        .Property("_socketType", &SocketClientBase::_socketType)
        .Property("Host", &SocketClientBase::Host)
        .Property("Port", &SocketClientBase::Port)
        .Field("OnConnected", &SocketClientBase::OnConnected)
        .Field("OnConnectTimeOut", &SocketClientBase::OnConnectTimeOut)
        .Field("OnDisconneted", &SocketClientBase::OnDisconneted)
        .Field("OnGetMsg", &SocketClientBase::OnGetMsg);
    // Each New makes a separate client. Init, Send and Dispose belong to this level and are not
    // reachable on a plain SocketClientBase. OnGetMsg is registered here with this class's own
    // member name, besides the entry on the base.
    lua::Class<SocketClient>(L, "SocketClient")
        .Base<SocketClientBase>()
        .StaticMethod("New", [] { return std::make_shared<SocketClient>(); })
        .Method("Init", &SocketClient::Init)
        .Method("Send", &SocketClient::Send)
        .Method("Dispose", &SocketClient::Dispose)
        .Field("OnGetMsg", &SocketClient::OnGetMsg);
}

} // namespace

// The one entry point for networking; the helpers above are local to this file and run only
// through it.
void BindNet(lua_State* L) {
    BindPackets(L);
    BindConnection(L);
    lua::StaticClass(L, "NetUtils")
        .StaticMethod("GetCurIp", &NetUtils::GetCurIp)
        .StaticMethod("GetCurNetReachability", &NetUtils::GetCurNetReachability);
    lua::StaticClass(L, "HttpHelper")
        .StaticMethod("PostDataToUrl", &HttpHelper::PostDataToUrl)
        .StaticMethod("PostJsonToUrl", &HttpHelper::PostJsonToUrl)
        .StaticMethod("PostAsync", &HttpHelper::PostAsync);
}

} // namespace halvor
