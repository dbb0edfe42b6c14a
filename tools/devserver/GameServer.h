// The dev server's game port: a local stand-in for the game server. It speaks the client's frame
// format with the shared byte maps, echoes data frames, answers heartbeats and, when told to (by
// options, by a client's control request or by the owning program), kicks, stalls, closes, resets,
// sends garbage or sends frames one byte at a time. Serves on one thread of its own, so tests can run
// it in-process on an ephemeral port.
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace halvor {

class GameServer {
public:
    struct Options {
        int kickAfter = 0;        // kick a client after its n-th data frame (0: never)
        bool splitFrames = false; // send every frame one byte per write
        bool stall = false;       // read, but answer nothing
    };

    GameServer();
    explicit GameServer(Options options);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Listens on address:port (0: any free port) and starts serving; returns the port. Throws when the
    // port cannot be bound, "port P is in use" when another server holds it (a port is never shared).
    unsigned short Start(unsigned short port = 0, const std::string& address = "127.0.0.1");
    void Stop();
    unsigned short port() const { return port_; }

    // Switches for every client, present and future.
    void SetStall(bool on);
    void SetSplitFrames(bool on);
    void SetKickAfter(int frames);

    // To every connected client: bytes exactly as given, one frame, an orderly close, a reset.
    void SendRawToAll(std::vector<std::uint8_t> bytes);
    void SendFrameToAll(std::uint16_t cmdId, std::vector<std::uint8_t> payload);
    void CloseAll();
    void ResetAll();

    std::size_t ClientCount() const;
    // Frames received from clients, heartbeats and control requests included.
    std::uint64_t FramesReceived() const;
    // Waits until at least n clients are connected; false on time-out.
    bool WaitForClients(std::size_t n, std::chrono::milliseconds timeout) const;

private:
    class Session;
    struct Core;

    std::unique_ptr<Core> core_;
    unsigned short port_ = 0;
};

} // namespace halvor
