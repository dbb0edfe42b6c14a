// Shared pieces of the connection tests: a clock the tests step, a recorder of everything the client
// reports, and a raw TCP peer that sends and captures exact bytes.
#pragma once
#include <gtest/gtest.h>

#include "net/Asio.h"
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/Log.h"
#include "engine/scene/Player.h"
#include "net/NetFrame.h"
#include "net/SocketClientBase.h"

namespace halvor::nettest {

using namespace std::chrono_literals;

// Seconds as the connection reads them; moved only by RunFrame().
inline std::atomic<double> g_now{1000.0};
inline double TestNow() { return g_now.load(); }

// What a client reported, in order.
struct Reports {
    std::vector<std::string> events; // "connected", "timeout", "disconnected:<reason>"
    std::vector<std::shared_ptr<NetPacketBase>> packets;

    void Attach(SocketClientBase& client) {
        client.OnConnected = [this](int) { events.push_back("connected"); };
        client.OnConnectTimeOut = [this](int) { events.push_back("timeout"); };
        client.OnDisconneted = [this](int, const std::string& reason) { events.push_back("disconnected:" + reason); };
        client.OnGetMsg = [this](int, const std::shared_ptr<NetPacketBase>& packet) { packets.push_back(packet); };
    }
    std::size_t Count(const std::string& event) const {
        std::size_t n = 0;
        for (auto& e : events) n += e == event;
        return n;
    }
};

inline std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

inline std::vector<std::uint8_t> WireFrame(std::uint16_t cmdId, const std::vector<std::uint8_t>& payload) {
    std::vector<std::uint8_t> out;
    AppendNetFrame(out, cmdId, payload.data(), payload.size());
    return out;
}

// The error lines logged while it lives, from any thread (the I/O thread logs too).
class ErrorLines {
public:
    ErrorLines()
        : token_(engine::Log::AddListener([this](engine::LogLevel level, const std::string& line) {
              std::lock_guard lock(mutex_);
              if (level == engine::LogLevel::Error) lines_.push_back(line);
          })) {}
    ~ErrorLines() { engine::Log::RemoveListener(token_); }
    ErrorLines(const ErrorLines&) = delete;
    ErrorLines& operator=(const ErrorLines&) = delete;

    std::vector<std::string> Taken() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    int token_;
};

// A one-connection TCP server on an ephemeral loopback port that the test drives byte by byte.
class RawPeer {
public:
    RawPeer() : acceptor_(io_, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)), socket_(io_) {
        acceptor_.non_blocking(true);
    }
    unsigned short port() const { return acceptor_.local_endpoint().port(); }

    bool Accept(std::chrono::milliseconds limit = 3000ms) {
        const auto until = std::chrono::steady_clock::now() + limit;
        for (;;) {
            asio::error_code ec;
            acceptor_.accept(socket_, ec);
            if (!ec) {
                socket_.set_option(asio::ip::tcp::no_delay(true));
                return true;
            }
            if (std::chrono::steady_clock::now() >= until) return false;
            std::this_thread::sleep_for(1ms);
        }
    }

    void Write(const std::vector<std::uint8_t>& bytes) { asio::write(socket_, asio::buffer(bytes)); }

    // Waits up to `limit` for n bytes; returns what arrived (fewer on time-out).
    std::vector<std::uint8_t> Read(std::size_t n, std::chrono::milliseconds limit = 3000ms) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (socket_.available() < n && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
        std::vector<std::uint8_t> out(std::min<std::size_t>(n, socket_.available()));
        if (!out.empty()) asio::read(socket_, asio::buffer(out));
        return out;
    }
    std::size_t Available() { return socket_.available(); }

    void CloseOrderly() {
        asio::error_code ignored;
        socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        socket_.close(ignored);
    }
    void Reset() {
        asio::error_code ignored;
        socket_.set_option(asio::socket_base::linger(true, 0), ignored);
        socket_.close(ignored);
    }

private:
    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    asio::ip::tcp::socket socket_;
};

// A loopback port on which nothing listens.
inline unsigned short ClosedPort() {
    asio::io_context io;
    asio::ip::tcp::acceptor probe(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    return probe.local_endpoint().port();
}

// Base of the connection fixtures: a manual-clock player, the test clock and quiet logs.
class ClockedTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        g_now = 1000.0;
        SocketClientBase::SetClock(&TestNow);
    }
    void TearDown() override { SocketClientBase::SetClock(nullptr); }

    // One frame of `seconds`: the test clock and the player move together, then `step` runs.
    template <class Step> void RunFrame(double seconds, Step&& step) {
        g_now = g_now.load() + seconds;
        player.Step(seconds);
        step();
    }

    engine::Player player{engine::ClockKind::Manual};
};

} // namespace halvor::nettest
