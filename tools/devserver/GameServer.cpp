/*
 * Accepts TCP clients, echoes their data frames, answers heartbeats and, when told to by a switch
 * or a command frame, stalls, splits its output, kicks or drops them. Core owns the io context
 * whose single thread runs accepts, reads, writes and timers, which is why sessions need no locks.
 * Calls from other threads set atomics or post work to that thread through ForEachSession. Each
 * Session reads, handles the frames and queues answers for Flush, until Close takes it out of the
 * set.
 */
#include "GameServer.h"

#include "net/Asio.h"
#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include "GameServerCommands.h"
#include "net/NetFrame.h"

namespace halvor {

using asio::ip::tcp;

struct GameServer::Core {
    // First, as the acceptor is built on it. The hint 1 says that one thread runs it; posting from
    // others stays allowed.
    asio::io_context io{1};
    tcp::acceptor acceptor{io};
    std::thread thread;
    std::set<std::shared_ptr<Session>> sessions; // touched on the server thread only
    std::atomic<int> kickAfter{0};
    std::atomic<bool> splitFrames{false};
    std::atomic<bool> stall{false};
    std::atomic<std::size_t> clients{0};
    std::atomic<std::uint64_t> framesReceived{0};

    void Accept();
    template <class F> void ForEachSession(F f) {
        asio::post(io, [this, f] {
            auto copy = sessions; // a session may leave the set while f runs
            for (auto& s : copy) f(*s);
        });
    }
};

class GameServer::Session : public std::enable_shared_from_this<Session> {
public:
    Session(Core& core, tcp::socket socket) : core_(core), socket_(std::move(socket)), timer_(core.io) {}

    void Start() {
        // Without this, small writes could be held back and merged, and split mode would lose its
        // effect.
        asio::error_code ignored;
        socket_.set_option(tcp::no_delay(true), ignored);
        Read();
    }

    void SendRaw(const std::vector<std::uint8_t>& bytes) {
        pending_.insert(pending_.end(), bytes.begin(), bytes.end());
        Flush();
    }
    void SendFrame(std::uint16_t cmdId, const std::vector<std::uint8_t>& payload) {
        AppendNetFrame(pending_, cmdId, payload.data(), payload.size());
        Flush();
    }
    void CloseOrderly() {
        if (closed_) return;
        asio::error_code ignored;
        socket_.shutdown(tcp::socket::shutdown_both, ignored);
        Close();
    }
    void Reset() {
        if (closed_) return;
        asio::error_code ignored;
        // A linger time of 0 makes the close drop unsent data and send RST, so the client sees a
        // reset and not an orderly end.
        socket_.set_option(asio::socket_base::linger(true, 0), ignored);
        Close();
    }
    void SetSplit(bool on) { split_ = on; }
    void SetStall(bool on) { stalled_ = on; }

private:
    void Read() {
        // The captured pointer keeps the session alive until the handler has run, even after Close
        // has removed it from the set.
        socket_.async_read_some(asio::buffer(buffer_), [self = shared_from_this()](asio::error_code ec, std::size_t n) {
            if (self->closed_) return;
            if (ec) return self->Close();
            self->frames_.clear();
            if (!self->receiver_.Feed(self->buffer_.data(), n, self->frames_)) return self->Close();
            // A frame may close the session; the rest are still handled and counted, but Flush
            // sends nothing once closed_ is set.
            for (auto& frame : self->frames_) self->Handle(frame);
            if (!self->closed_) self->Read();
        });
    }

    void Handle(const NetFrame& frame) {
        ++core_.framesReceived;
        // Command frames come before the stall check, so a stalled session can still be closed,
        // reset or kicked on request.
        switch (frame.cmdId) {
        case GameServerCommands::KickMe: return SendFrame(GameServerCommands::Kick, {});
        case GameServerCommands::StallMe: stalled_ = true; return;
        case GameServerCommands::CloseMe: return CloseOrderly();
        case GameServerCommands::ResetMe: return Reset();
        case GameServerCommands::SplitMe: split_ = true; return;
        case GameServerCommands::GarbageMe:
            // A length of 3 is below the header size: no client can frame what follows.
            return SendRaw(frame.payload.empty() ? std::vector<std::uint8_t>{0x03, 0x00, 0x00, 0x00, 0x00}
                                                 : frame.payload);
        default: break;
        }
        if (stalled_ || core_.stall) return;
        // Returns before the counter, so heartbeats do not bring a kick nearer.
        if (frame.cmdId == GameServerCommands::HeartBeat)
            return SendFrame(GameServerCommands::HeartBeatRet, frame.payload);
        SendFrame(frame.cmdId, frame.payload);
        ++dataFrames_;
        const int kickAfter = core_.kickAfter;
        // With kickAfter 3, the third echo is followed by one Kick. This sends the frame and
        // leaves the connection open.
        if (kickAfter > 0 && dataFrames_ == kickAfter) SendFrame(GameServerCommands::Kick, {});
    }

    // One write at a time; in split mode one byte per write, a millisecond apart, so the client
    // sees the frame arrive in pieces.
    void Flush() {
        // The running write reads inFlight_, so it must stay untouched until writing_ falls.
        if (writing_ || closed_ || pending_.empty()) return;
        const bool split = split_ || core_.splitFrames;
        if (split) {
            inFlight_.assign(pending_.begin(), pending_.begin() + 1);
            pending_.erase(pending_.begin());
        } else {
            inFlight_.swap(pending_);
            pending_.clear();
        }
        writing_ = true;
        asio::async_write(socket_, asio::buffer(inFlight_),
                          [self = shared_from_this(), split](asio::error_code ec, std::size_t) {
                              if (self->closed_) return;
                              if (ec) return self->Close();
                              if (!split) {
                                  self->writing_ = false;
                                  return self->Flush();
                              }
                              // writing_ stays true through the wait, so a frame queued meanwhile
                              // cannot cut it short: 10 bytes take at least 9 ms.
                              self->timer_.expires_after(std::chrono::milliseconds(1));
                              self->timer_.async_wait([self](asio::error_code) {
                                  self->writing_ = false;
                                  self->Flush();
                              });
                          });
    }

    void Close() {
        if (closed_) return;
        // Set before anything else, so handlers still due return at once and clients is lowered
        // just once.
        closed_ = true;
        asio::error_code ignored;
        timer_.cancel();
        socket_.close(ignored);
        --core_.clients;
        core_.sessions.erase(shared_from_this());
    }

    Core& core_;
    tcp::socket socket_;
    asio::steady_timer timer_;
    std::array<std::uint8_t, 65536> buffer_{};
    NetFrameReceiver receiver_;
    std::vector<NetFrame> frames_;
    std::vector<std::uint8_t> pending_;
    std::vector<std::uint8_t> inFlight_;
    bool writing_ = false;
    bool closed_ = false;
    bool split_ = false;
    bool stalled_ = false;
    int dataFrames_ = 0;
};

void GameServer::Core::Accept() {
    acceptor.async_accept([this](asio::error_code ec, tcp::socket socket) {
        if (ec) {
            // Stop closes the acceptor, which ends the chain here; after other errors it accepts
            // again.
            if (ec == asio::error::operation_aborted || !acceptor.is_open()) return;
            return Accept();
        }
        auto session = std::make_shared<Session>(*this, std::move(socket));
        sessions.insert(session);
        // Raised after the insert, so work posted once WaitForClients returns finds the session.
        ++clients;
        session->Start();
        Accept();
    });
}

GameServer::GameServer(Options options) : core_(std::make_unique<Core>()) {
    core_->kickAfter = options.kickAfter;
    core_->splitFrames = options.splitFrames;
    core_->stall = options.stall;
}

GameServer::GameServer() : GameServer(Options{}) {}

GameServer::~GameServer() { Stop(); }

unsigned short GameServer::Start(unsigned short port, const std::string& address) {
    const tcp::endpoint endpoint(asio::ip::make_address(address), port);
    core_->acceptor.open(endpoint.protocol());
    core_->acceptor.set_option(tcp::acceptor::reuse_address(true));
    asio::error_code ec;
    core_->acceptor.bind(endpoint, ec);
    if (ec == asio::error::address_in_use) {
        // Closed so that a later Start can open it again, say with another port.
        core_->acceptor.close();
        throw std::runtime_error("port " + std::to_string(port) + " is in use");
    }
    if (ec) asio::detail::throw_error(ec, "bind");
    core_->acceptor.listen();
    port_ = core_->acceptor.local_endpoint().port();
    // Before the thread starts: with nothing pending, run would return at once.
    core_->Accept();
    core_->thread = std::thread([core = core_.get()] { core->io.run(); });
    return port_;
}

void GameServer::Stop() {
    if (!core_->thread.joinable()) return;
    asio::post(core_->io, [core = core_.get()] {
        asio::error_code ignored;
        core->acceptor.close(ignored);
        // A copy, as each CloseOrderly erases its session from the set.
        auto copy = core->sessions;
        for (auto& s : copy) s->CloseOrderly();
        core->io.stop();
    });
    core_->thread.join();
}

void GameServer::SetStall(bool on) {
    core_->stall = on;
    // Turning it off also frees sessions that stalled themselves through StallMe.
    if (!on) core_->ForEachSession([](Session& s) { s.SetStall(false); });
}

void GameServer::SetSplitFrames(bool on) {
    core_->splitFrames = on;
    if (!on) core_->ForEachSession([](Session& s) { s.SetSplit(false); });
}

// Compared with each session's own count: lowered to 3, it does not kick a client that already had
// 5 echoes.
void GameServer::SetKickAfter(int frames) { core_->kickAfter = frames; }

void GameServer::SendRawToAll(std::vector<std::uint8_t> bytes) {
    core_->ForEachSession([bytes = std::move(bytes)](Session& s) { s.SendRaw(bytes); });
}

void GameServer::SendFrameToAll(std::uint16_t cmdId, std::vector<std::uint8_t> payload) {
    core_->ForEachSession([cmdId, payload = std::move(payload)](Session& s) { s.SendFrame(cmdId, payload); });
}

void GameServer::CloseAll() {
    core_->ForEachSession([](Session& s) { s.CloseOrderly(); });
}

void GameServer::ResetAll() {
    core_->ForEachSession([](Session& s) { s.Reset(); });
}

std::size_t GameServer::ClientCount() const { return core_->clients; }

std::uint64_t GameServer::FramesReceived() const { return core_->framesReceived; }

bool GameServer::WaitForClients(std::size_t n, std::chrono::milliseconds timeout) const {
    const auto until = std::chrono::steady_clock::now() + timeout;
    // Checked before the clock, so a zero timeout still succeeds when enough clients are there.
    while (core_->clients < n) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace halvor
