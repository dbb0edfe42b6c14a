#include "net/SocketClientBase.h"

#include <sys/socket.h>
#include <sys/time.h>

#include <array>
#include "net/Asio.h"
#include <atomic>
#include <deque>
#include <mutex>
#include <system_error>
#include <vector>

#include "app/DateUtils.h"
#include "engine/scene/Log.h"
#include "net/IpV6Utils.h"
#include "net/NetFrame.h"
#include "net/NetIoThread.h"

namespace halvor {

using Status = SocketClientBase::NetworkStatus;
using asio::ip::tcp;

namespace {

std::atomic<SocketClientBase::Clock> g_clock{nullptr};

std::shared_ptr<NetPacketBase> StatePacket(Status status) {
    return std::make_shared<NetPacketBase>(MsgType::NETSTATE, static_cast<std::uint16_t>(status), std::nullopt);
}

std::shared_ptr<NetPacketBase> ReceivedPacket(NetFrame& frame) {
    if (frame.cmdId == SocketClientBase::_CMD_HeartBeatRet)
        return std::make_shared<NetPacketBase>(MsgType::HEARTBEAT, frame.cmdId, std::move(frame.payload));
    if (frame.cmdId == SocketClientBase::_CMD_KICK_RET) return StatePacket(Status::KICK);
    return std::make_shared<NetPacketBase>(MsgType::DATA, frame.cmdId, std::move(frame.payload));
}

void ApplySocketOptions(tcp::socket& socket) {
    socket.set_option(tcp::no_delay(true));
    // Only blocking calls honour these; kept so the socket behaves the same if one is ever made.
    timeval send{SocketClientBase::_SendTimeOut / 1000, (SocketClientBase::_SendTimeOut % 1000) * 1000};
    timeval receive{SocketClientBase::_ReceiveTimeOut / 1000, (SocketClientBase::_ReceiveTimeOut % 1000) * 1000};
    ::setsockopt(socket.native_handle(), SOL_SOCKET, SO_SNDTIMEO, &send, sizeof send);
    ::setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &receive, sizeof receive);
}

} // namespace

// One TCP connection. Every call on the socket is made holding Link::clientLock, because the main
// thread (connect, write, close) and the I/O thread (reads, write continuations) both use it.
struct SocketClientBase::Connection {
    explicit Connection(asio::io_context& io) : socket(io), resolver(io) {}

    tcp::socket socket;
    tcp::resolver resolver;
    // Set once the connect completed, cleared for good when closed; only then is it ever current.
    std::atomic<bool> connected{false};

    // The read path: one read outstanding at a time, so these need no lock.
    std::array<std::uint8_t, _BufferMaxAmount> buffer{};
    NetFrameReceiver receiver;
    std::vector<NetFrame> frames;

    // Writes go out one at a time, in order; frames sent meanwhile gather in pending.
    std::vector<std::uint8_t> pending;
    std::vector<std::uint8_t> inFlight;
    std::size_t inFlightSent = 0;
    bool writing = false;

    // Addresses of a resolved host name, tried in turn.
    std::vector<tcp::endpoint> endpoints;
    std::size_t nextEndpoint = 0;
};

// What the I/O thread's handlers share with the client; it outlives the client while handlers are pending.
struct SocketClientBase::Link : std::enable_shared_from_this<Link> {
    std::atomic<Status> status{Status::NONE};
    std::atomic<double> connectTimeOutTime{0};
    std::atomic<double> heartBeatNextTimeOut{0};
    std::atomic<double> heartBeatNextSendTime{0};

    // Recursive: the per-frame step holds it while the scripts' callbacks run, and they may close.
    std::recursive_mutex queueLock;
    std::deque<std::shared_ptr<NetPacketBase>> msgQueue;
    // The queue's length as of its last change, so an idle per-frame step need not take the lock.
    std::atomic<std::size_t> queued{0};

    mutable std::mutex clientLock;
    std::shared_ptr<Connection> client;
    // client && client->connected, readable without the lock; changed only holding clientLock.
    std::atomic<bool> connected{false};
    // A packet went out directly since the last per-frame step. Main thread only, like SendBase.
    bool wroteThisStep = false;

    // Holding queueLock.
    void Push(std::shared_ptr<NetPacketBase> packet) {
        msgQueue.push_back(std::move(packet));
        queued = msgQueue.size();
    }
    void Queue(std::shared_ptr<NetPacketBase> packet) {
        std::lock_guard lock(queueLock);
        Push(std::move(packet));
    }
    void QueueState(Status st) { Queue(StatePacket(st)); }
    void ClearQueue() {
        std::lock_guard lock(queueLock);
        msgQueue.clear();
        queued = 0;
    }
    bool IsCurrent(const std::shared_ptr<Connection>& conn) const {
        std::lock_guard lock(clientLock);
        return client == conn;
    }
    bool HasClient() const {
        std::lock_guard lock(clientLock);
        return client != nullptr;
    }
    bool IsConnected() const { return connected; }

    // Closes and forgets the connection. With `only`, nothing happens unless that one is still current,
    // so a handler of a replaced connection never closes its successor. True when one was closed.
    bool Close(const std::shared_ptr<Connection>& only) {
        std::lock_guard lock(clientLock);
        if (only && client != only) return false;
        status = Status::NONE;
        if (!client) return false;
        client->connected = false;
        connected = false;
        client->resolver.cancel();
        asio::error_code ec;
        client->socket.close(ec);
        if (ec) {
            engine::Log::Error("CloseSocket Exception : " + ec.message());
            client->socket.close(ec);
        }
        client.reset();
        return true;
    }

    void SocketError(const std::shared_ptr<Connection>& conn, const std::string* error) {
        engine::Log::Info("SocketClientBase::_SocketError");
        if (error) engine::Log::Error("SocketClientBase::_SocketError " + *error);
        if (!Close(conn)) return;
        std::lock_guard lock(queueLock);
        msgQueue.clear();
        Push(StatePacket(Status::ERROR));
    }

    void StartConnect(const std::shared_ptr<Connection>& conn, tcp protocol, const std::string& host, int port) {
        asio::error_code notNumeric;
        const auto address = asio::ip::make_address(host, notNumeric);
        std::lock_guard lock(clientLock);
        if (client != conn) return;
        auto self = shared_from_this();
        if (!notNumeric) {
            conn->socket.async_connect(tcp::endpoint(address, static_cast<unsigned short>(port)),
                                       [self, conn](const asio::error_code& ec) { self->OnConnect(conn, ec); });
            return;
        }
        conn->resolver.async_resolve(
            protocol, host, std::to_string(port),
            [self, conn](const asio::error_code& ec, const tcp::resolver::results_type& results) {
                if (ec) return self->OnConnect(conn, ec);
                std::unique_lock relock(self->clientLock);
                if (self->client != conn) return;
                for (const auto& entry : results) conn->endpoints.push_back(entry.endpoint());
                self->ConnectNextEndpoint(conn, relock, asio::error::host_not_found);
            });
    }

    // Tries the resolved addresses in turn, holding clientLock, as every call on the socket must.
    void ConnectNextEndpoint(const std::shared_ptr<Connection>& conn, std::unique_lock<std::mutex>& lock,
                             const asio::error_code& lastError) {
        if (conn->nextEndpoint >= conn->endpoints.size()) {
            lock.unlock();
            return OnConnect(conn, lastError);
        }
        const tcp::endpoint endpoint = conn->endpoints[conn->nextEndpoint++];
        if (conn->nextEndpoint > 1) { // a failed connect leaves the socket unusable
            asio::error_code ec;
            conn->socket.close(ec);
            conn->socket.open(endpoint.protocol(), ec);
            if (ec) return ConnectNextEndpoint(conn, lock, ec);
        }
        conn->socket.async_connect(endpoint, [self = shared_from_this(), conn](const asio::error_code& ec) {
            if (!ec) return self->OnConnect(conn, ec);
            std::unique_lock relock(self->clientLock);
            if (self->client != conn) return;
            self->ConnectNextEndpoint(conn, relock, ec);
        });
    }

    void OnConnect(const std::shared_ptr<Connection>& conn, const asio::error_code& ec) {
        engine::Log::Info("SocketClientBase::OnConnect");
        if (!IsCurrent(conn)) return; // closed or replaced while connecting: nothing to report
        if (ec) {
            QueueState(Status::DISCONNECTED);
            return;
        }
        try {
            {
                std::lock_guard lock(clientLock);
                if (client != conn) return;
                // A connect over resolved addresses may have reopened the socket.
                ApplySocketOptions(conn->socket);
                // Writes are first tried at once from the sending thread and never block it.
                conn->socket.non_blocking(true);
                conn->connected = true;
                connected = true;
            }
            connectTimeOutTime = 0;
            heartBeatNextSendTime = Now() + _HeartBeatTime;
            QueueState(Status::CONNECTED);
            conn->receiver.Reset();
            BeginRead(conn);
        } catch (const std::exception& e) {
            const std::string text = e.what();
            SocketError(conn, &text);
        }
    }

    void BeginRead(const std::shared_ptr<Connection>& conn) {
        std::lock_guard lock(clientLock);
        if (client != conn || !conn->connected) return;
        conn->socket.async_read_some(asio::buffer(conn->buffer),
                                     [self = shared_from_this(), conn](const asio::error_code& ec, std::size_t n) {
                                         self->OnRead(conn, ec, n);
                                     });
    }

    void OnRead(const std::shared_ptr<Connection>& conn, const asio::error_code& ec, std::size_t n) {
        if (!conn->connected) return;
        engine::Log::Info("tcpClient.Connected : True");
        try {
            if (!ec && n > 0) {
                conn->frames.clear();
                if (!conn->receiver.Feed(conn->buffer.data(), n, conn->frames)) {
                    const std::string text = "frame length below the header length";
                    SocketError(conn, &text);
                    return;
                }
                if (!conn->frames.empty()) {
                    std::lock_guard lock(queueLock);
                    for (auto& frame : conn->frames) Push(ReceivedPacket(frame));
                }
                BeginRead(conn);
                return;
            }
            if (!ec || ec == asio::error::eof) {
                engine::Log::Info("bytesRead < 1");
                SocketError(conn, nullptr);
                return;
            }
            QueueState(Status::DISCONNECTED);
        } catch (const std::exception&) {
            QueueState(Status::DISCONNECTED);
        }
    }

    // Frames the packet straight into the pending output; false when there is no connected client.
    // The first packet of a frame step is offered to the socket at once, which usually takes it whole
    // and spares the I/O thread a wake-up; later ones gather behind an asynchronous write, so a burst
    // leaves in few large writes.
    bool Write(std::uint16_t cmdId, const std::uint8_t* payload, std::size_t length) {
        std::unique_lock lock(clientLock);
        if (!client || !client->connected) return false;
        auto conn = client;
        const std::size_t unsent =
            conn->pending.size() + (conn->writing ? conn->inFlight.size() - conn->inFlightSent : 0);
        if (unsent + NetFrameFormat::HeadLen + length > MaxUnsentBytes) {
            lock.unlock();
            const std::string reason =
                "more than " + std::to_string(MaxUnsentBytes) + " bytes unsent; the server does not read";
            SocketError(conn, &reason);
            return true;
        }
        AppendNetFrame(conn->pending, cmdId, payload, length);
        if (conn->writing) return true;
        if (wroteThisStep) {
            StartWrite(conn);
            return true;
        }
        wroteThisStep = true;
        asio::error_code ec;
        const std::size_t written = conn->socket.write_some(asio::buffer(conn->pending), ec);
        if (ec && ec != asio::error::would_block && ec != asio::error::try_again) {
            conn->pending.clear();
            lock.unlock();
            engine::Log::Error("OnWriteEnd : " + ec.message());
            return true;
        }
        conn->pending.erase(conn->pending.begin(), conn->pending.begin() + static_cast<std::ptrdiff_t>(written));
        if (!conn->pending.empty()) StartWrite(conn);
        return true;
    }

    // Holding clientLock.
    void StartWrite(const std::shared_ptr<Connection>& conn) {
        conn->inFlight.swap(conn->pending);
        conn->pending.clear();
        conn->inFlightSent = 0;
        conn->writing = true;
        WriteSome(conn);
    }

    // Holding clientLock. One write_some at a time rather than a composed write, whose continuations
    // would touch the socket from the I/O thread without the lock.
    void WriteSome(const std::shared_ptr<Connection>& conn) {
        conn->socket.async_write_some(
            asio::buffer(conn->inFlight.data() + conn->inFlightSent, conn->inFlight.size() - conn->inFlightSent),
            [self = shared_from_this(), conn](const asio::error_code& ec, std::size_t n) {
                self->OnWrite(conn, ec, n);
            });
    }

    void OnWrite(const std::shared_ptr<Connection>& conn, const asio::error_code& ec, std::size_t n) {
        std::unique_lock lock(clientLock);
        if (client != conn) return;
        if (ec) {
            conn->writing = false;
            conn->pending.clear();
            lock.unlock();
            engine::Log::Error("OnWriteEnd : " + ec.message());
            return;
        }
        conn->inFlightSent += n;
        if (conn->inFlightSent < conn->inFlight.size())
            WriteSome(conn);
        else if (!conn->pending.empty())
            StartWrite(conn);
        else
            conn->writing = false;
    }
};

void SocketClientBase::SetClock(Clock clock) { g_clock = clock; }

double SocketClientBase::Now() {
    const Clock clock = g_clock.load();
    return clock ? clock() : DateUtils::GetUnixStampNow();
}

SocketClientBase::SocketClientBase() : link_(std::make_shared<Link>()) {
    OnConnected = [](int) {};
    OnConnectTimeOut = [](int) {};
    OnDisconneted = [](int, const std::string&) {};
    OnGetMsg = [](int, const std::shared_ptr<NetPacketBase>&) {};
}

SocketClientBase::~SocketClientBase() { link_->Close(nullptr); }

void SocketClientBase::Init(int socketType) {
    engine::Log::Info("SocketClientBase::Init " + std::to_string(socketType));
    link_->status = Status::NONE;
    socketType_ = socketType;
    link_->heartBeatNextSendTime = Now();
    link_->heartBeatNextTimeOut = 0;
    link_->connectTimeOutTime = 0;
    link_->ClearQueue();
}

void SocketClientBase::Connect(const std::string& host, int port) {
    engine::Log::Info("SocketClientBase::Connect " + host + " " + std::to_string(port));
    if (host.empty()) return;
    if (IsConnected()) {
        link_->QueueState(Status::CONNECTED);
        return;
    }
    if (link_->status == Status::CONNECTING) return;
    link_->connectTimeOutTime = Now() + _ConnectTimeOut;

    std::string resolvedHost;
    AddressFamily family = AddressFamily::InterNetwork;
    IpV6Utils::GetIPType(host, std::to_string(port), resolvedHost, family);
    host_ = resolvedHost;
    port_ = port;

    try {
        if (link_->HasClient()) CloseSocket();
        engine::Log::Info("实例新连接");
        const tcp protocol = family == AddressFamily::InterNetworkV6 ? tcp::v6() : tcp::v4();
        auto conn = std::make_shared<Connection>(NetIoThread::Context());
        conn->socket.open(protocol);
        ApplySocketOptions(conn->socket);
        {
            std::lock_guard lock(link_->clientLock);
            link_->client = conn;
        }
        link_->status = Status::CONNECTING;
        link_->StartConnect(conn, protocol, host_, port_);
    } catch (const std::system_error& e) {
        if (e.code() == asio::error::timed_out) {
            engine::Log::Error("SocketClientBase::Connect TimeOut");
            link_->QueueState(Status::TIMEOUT);
        } else {
            engine::Log::Error("SocketClientBase::Connect Error");
            link_->QueueState(Status::ERROR);
        }
    } catch (const std::exception&) {
        engine::Log::Error("SocketClientBase::Connect CloseSocket");
        link_->QueueState(Status::DISCONNECTED);
    }
}

void SocketClientBase::SendBase(const NetPacketBase* packet) {
    if (!IsConnected()) {
        link_->QueueState(Status::DISCONNECTED);
        return;
    }
    if (!packet) return;
    try {
        if (engine::Log::Enabled())
            engine::Log::Info("开始发送 : " + std::to_string(packet->CmdId)); // no text built when off
        const std::size_t length = packet->Data ? packet->Data->size() : 0;
        if (length > MaxPayloadLength) {
            // The length field would wrap and the server would lose the frame boundaries.
            engine::Log::Error("SocketClientBase::SendBase payload of " + std::to_string(length) +
                               " bytes is longer than " + std::to_string(MaxPayloadLength) + "; not sent");
            return;
        }
        link_->Write(packet->CmdId, length ? packet->Data->data() : nullptr, length);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("SocketClientBase::SendBase ") + e.what());
        link_->QueueState(Status::ERROR);
    }
}

void SocketClientBase::SendHeartBeat() {
    const double now = Now();
    link_->heartBeatNextTimeOut = now + _HeartBeatTimeOut;
    link_->heartBeatNextSendTime = now + _HeartBeatTime;
    const NetPacketBase heartbeat(MsgType::HEARTBEAT, _CMD_HeartBeat, NetPacketBase::Bytes{0});
    SendBase(&heartbeat);
}

void SocketClientBase::Disconnect(const std::string& msg) {
    if (!link_->HasClient()) return;
    engine::Log::Info("SocketClientBase::Disconnect  " + std::to_string(socketType_) + " " + msg);
    CloseSocket();
    link_->ClearQueue();
    if (OnDisconneted) OnDisconneted(socketType_, msg);
}

bool SocketClientBase::IsConnected() const { return link_->IsConnected(); }

SocketClientBase::NetworkStatus SocketClientBase::_networkStatus() const { return link_->status; }

void SocketClientBase::CloseSocket() { link_->Close(nullptr); }

void SocketClientBase::Update() {
    const double now = Now();
    link_->wroteThisStep = false;
    if (OnGetMsg && link_->queued.load() != 0) {
        std::lock_guard lock(link_->queueLock);
        auto& queue = link_->msgQueue;
        while (!queue.empty()) {
            auto packet = std::move(queue.front());
            queue.pop_front();
            link_->queued = queue.size();
            switch (packet->msgType) {
            case MsgType::NETSTATE: OnStateChange(static_cast<Status>(packet->CmdId)); break;
            case MsgType::HEARTBEAT:
                link_->heartBeatNextTimeOut = 0;
                if (OnGetMsg) OnGetMsg(socketType_, packet);
                break;
            case MsgType::DATA:
                if (OnGetMsg) OnGetMsg(socketType_, packet);
                break;
            }
        }
    }
    const double connectDeadline = link_->connectTimeOutTime;
    const double heartbeatDeadline = link_->heartBeatNextTimeOut;
    if ((connectDeadline != 0 && now >= connectDeadline) || (heartbeatDeadline != 0 && now >= heartbeatDeadline)) {
        link_->connectTimeOutTime = 0;
        link_->heartBeatNextTimeOut = 0;
        OnStateChange(Status::TIMEOUT);
    }
    if (IsConnected() && now >= link_->heartBeatNextSendTime) SendHeartBeat();
}

void SocketClientBase::OnStateChange(NetworkStatus st) {
    if (st == link_->status) return;
    link_->status = st;
    switch (st) {
    case Status::CONNECTED:
        if (OnConnected) OnConnected(socketType_);
        break;
    case Status::DISCONNECTED:
    case Status::ERROR:
    case Status::KICK: {
        const char* reason = st == Status::DISCONNECTED ? "NetworkError" : st == Status::ERROR ? "SocketError" : "Kick";
        CloseSocket();
        link_->ClearQueue();
        if (OnDisconneted) OnDisconneted(socketType_, reason);
        break;
    }
    case Status::TIMEOUT:
        CloseSocket();
        link_->ClearQueue();
        if (OnConnectTimeOut) OnConnectTimeOut(socketType_);
        break;
    default: break;
    }
}

} // namespace halvor
