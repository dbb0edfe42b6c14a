// The game-server connection: a framed, scrambled TCP client with a heartbeat and a connection state
// machine. Sockets complete on the network I/O thread; received packets and state changes wait in a
// locked queue that the per-frame step (Update) drains on the main thread, where every callback runs.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/Delegate.h"
#include "net/NetByteMaps.h"
#include "net/NetPacketBase.h"

namespace halvor {

class SocketClientBase {
public:
    enum class NetworkStatus : std::int32_t {
        NONE = 0,
        CLOSED = 1,
        CONNECTING = 2,
        CONNECTED = 3,
        DISCONNECTED = 4,
        TIMEOUT = 5,
        ERROR = 6,
        KICK = 7,
    };

    static constexpr int _BufferMaxAmount = 10240;
    static constexpr int _ConnectTimeOut = 2;
    static constexpr int _SendTimeOut = 4000;
    static constexpr int _ReceiveTimeOut = 4000;
    static constexpr int _PacketHeadLen = 5;
    static constexpr int _CheckCodeIndex = 2;
    static constexpr int _HeartBeatTime = 15;
    static constexpr int _HeartBeatTimeOut = 5;
    static constexpr std::uint16_t _CMD_HeartBeat = 2001;
    static constexpr std::uint16_t _CMD_HeartBeatRet = 2002;
    static constexpr std::uint16_t _CMD_KICK_RET = 2005;
    // The largest payload the 16-bit length field can carry.
    static constexpr std::size_t MaxPayloadLength = 0xFFFF - _PacketHeadLen;
    // The most the connection holds unsent. A server that stops reading would otherwise let it grow
    // without end; past this the connection is lost as a socket error.
    static constexpr std::size_t MaxUnsentBytes = 8u << 20;
    static constexpr const NetByteMaps::Table& _SendByteMap = NetByteMaps::Send;
    static constexpr const NetByteMaps::Table& _RecvByteMap = NetByteMaps::Recv;

    // "Now" for the deadlines, in seconds; read on the main and the I/O thread. The default is the
    // wall clock (seconds since 1970); tests install a clock they step themselves. nullptr restores.
    using Clock = double (*)();
    static void SetClock(Clock clock);
    static double Now();

    SocketClientBase();
    virtual ~SocketClientBase();
    SocketClientBase(const SocketClientBase&) = delete;
    SocketClientBase& operator=(const SocketClientBase&) = delete;

    void Init(int socketType);
    void Connect(const std::string& host, int port);
    void SendBase(const NetPacketBase* packet);
    void SendHeartBeat();
    void Disconnect(const std::string& msg);
    bool IsConnected() const;
    // The per-frame step: delivers what the I/O thread queued, then checks the deadlines and the heartbeat.
    void Update();

    NetworkStatus _networkStatus() const;
    int _socketType() const { return socketType_; }
    const std::string& Host() const { return host_; }
    int Port() const { return port_; }

    engine::Delegate<void(int)> OnConnected;
    engine::Delegate<void(int)> OnConnectTimeOut;
    engine::Delegate<void(int, const std::string&)> OnDisconneted;
    engine::Delegate<void(int, const std::shared_ptr<NetPacketBase>&)> OnGetMsg;

protected:
    // Closes and forgets the connection (state NONE); nothing is reported.
    void CloseSocket();

private:
    struct Link;
    struct Connection;

    void OnStateChange(NetworkStatus status);

    std::shared_ptr<Link> link_; // shared with the I/O thread's pending handlers
    int socketType_ = 0;
    std::string host_;
    int port_ = 0;
};

} // namespace halvor
