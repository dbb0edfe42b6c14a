// Load test: a SocketClient-style client sends numbered packets at a fixed rate through the dev
// server's game port, which echoes them, while the main loop runs frames at a game's frame rate.
// Passes when every echo comes back once and in order and the process memory stays flat.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <thread>

#include "app/CommandLine.h"

#include "GameServer.h"
#include "engine/scene/Log.h"
#include "net/SocketClientBase.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The second number in statm is the resident size in pages. With 4096-byte pages, 2560 pages give
// 10240 KiB. If the file cannot be read the result is 0.
long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Load test of the game-server connection"};
    double seconds = 30;
    int rate = 10000;
    int fps = 60;
    int payloadSize = 64;
    int port = 0;
    app.add_option("--seconds", seconds, "How long to send");
    app.add_option("--rate", rate, "Packets per second in each direction");
    app.add_option("--fps", fps, "Frames per second of the main loop");
    // The lower bound of 8 is the size of the sequence number written at the start of each
    // payload.
    app.add_option("--payload", payloadSize, "Payload bytes per packet (at least 8)")->check(CLI::Range(8, 65530));
    app.add_option("--port", port, "Game port of a running dev server (default: one in this process)");
    CLI11_PARSE(app, argc, argv);

    // Release builds run without the engine log; at this rate its lines would be the load.
    engine::Log::SetEnabled(false);

    // Stays empty when --port names a running server. It is declared before the client, so the
    // client is destroyed first.
    std::unique_ptr<halvor::GameServer> server;
    if (port == 0) {
        server = std::make_unique<halvor::GameServer>();
        port = server->Start();
    }

    halvor::SocketClientBase client;
    client.Init(1);
    bool connected = false;
    std::string lost;
    // received is the next sequence number expected, not a count of packets.
    std::uint64_t received = 0, outOfOrder = 0;
    std::size_t largestFrameBatch = 0, batch = 0;
    client.OnConnected = [&](int) { connected = true; };
    client.OnDisconneted = [&](int, const std::string& reason) { lost = reason; };
    client.OnConnectTimeOut = [&](int) { lost = "timeout"; };
    client.OnGetMsg = [&](int, const std::shared_ptr<halvor::NetPacketBase>& packet) {
        if (packet->msgType != halvor::MsgType::DATA) return; // heartbeat replies
        std::uint64_t seq = 0;
        std::memcpy(&seq, packet->Data->data(), sizeof seq);
        // After a mismatch the expectation moves to the packet that came, so one gap counts once:
        // expecting 5 and getting 7 adds one, and 8 is then in order. A repeated packet is counted
        // as well, since its number is lower than expected.
        if (seq != received) ++outOfOrder;
        received = seq + 1;
        ++batch;
    };

    client.Connect("127.0.0.1", port);
    const auto connectUntil = Clock::now() + std::chrono::seconds(5);
    // Connecting is given five seconds, and Update is called throughout so that the client can
    // make progress.
    while (!connected && lost.empty() && Clock::now() < connectUntil) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        client.Update();
    }
    if (!connected) {
        std::printf("stress_net: cannot connect to 127.0.0.1:%d (%s)\n", port, lost.c_str());
        return 1;
    }

    // One packet object serves for all sends; only its first eight bytes change, and the rest keep
    // the fill value.
    halvor::NetPacketBase packet(halvor::MsgType::DATA, 1000, std::vector<std::uint8_t>(payloadSize, 0x5A));
    std::uint64_t sent = 0, maxInFlight = 0;
    long rssAfterWarmUp = 0, rssMax = 0;
    // Whole nanoseconds: 60 frames per second gives 16,666,666.
    const auto frame = std::chrono::nanoseconds(1'000'000'000 / fps);
    const auto start = Clock::now();
    auto nextFrame = start;
    auto nextSample = start + std::chrono::seconds(1);
    for (;;) {
        const auto now = Clock::now();
        const double elapsed = Seconds(now - start);
        if (elapsed >= seconds) break;
        // The target comes from the total time elapsed, so rounding does not add up and a late
        // frame makes up its share. At 10000 packets per second, 0.5 s means 5000 in all, and a
        // frame that comes 0.1 s late sends about 1000 at once.
        const auto due = static_cast<std::uint64_t>(elapsed * rate);
        for (; sent < due; ++sent) {
            std::memcpy(packet.Data->data(), &sent, sizeof sent);
            client.SendBase(&packet);
        }
        // Reset just before Update, so the value read after it is what this frame received.
        batch = 0;
        client.Update();
        largestFrameBatch = std::max(largestFrameBatch, batch);
        maxInFlight = std::max(maxInFlight, sent - received);
        if (!lost.empty()) break;
        if (now >= nextSample) {
            // The first sample, about a second in, becomes the baseline, which leaves start-up
            // allocations out of the growth. Zero marks a baseline not yet taken.
            const long rss = ResidentKiB();
            if (rssAfterWarmUp == 0) rssAfterWarmUp = rss;
            rssMax = std::max(rssMax, rss);
            nextSample += std::chrono::seconds(1);
        }
        // Frames are timed against a running schedule instead of a fixed sleep, so the work done
        // in a frame does not slow the rate. After a stall, the overdue frames follow without
        // sleeping.
        nextFrame += frame;
        std::this_thread::sleep_until(nextFrame);
    }
    const double sendSeconds = Seconds(Clock::now() - start);
    // Echoes may still be on their way when sending stops, so they get up to five seconds before
    // they count as missing.
    const auto drainUntil = Clock::now() + std::chrono::seconds(5);
    while (received < sent && lost.empty() && Clock::now() < drainUntil) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        client.Update();
    }
    const long rssEnd = ResidentKiB();
    // A run that ended before the first sample uses its final value as the baseline, which makes
    // its growth 0.
    if (rssAfterWarmUp == 0) rssAfterWarmUp = rssEnd;
    rssMax = std::max(rssMax, rssEnd);

    // Measured from the baseline to the highest sample, so a peak that has gone down again still
    // counts. The limit below is 64 MiB.
    const long growthKiB = rssMax - rssAfterWarmUp;
    // Memory is judged by the process itself; the packets in flight are shown, not judged, since a
    // busy machine may pause the loop for a moment without anything being wrong.
    const bool ok = lost.empty() && received == sent && outOfOrder == 0 && growthKiB < 64 * 1024;
    std::printf("stress_net: %.1f s at %d packets/s each way, %d-byte payloads, %d frames/s\n", sendSeconds, rate,
                payloadSize, fps);
    std::printf("stress_net: sent %llu, echoed %llu, out of order %llu, connection %s\n",
                static_cast<unsigned long long>(sent), static_cast<unsigned long long>(received),
                static_cast<unsigned long long>(outOfOrder), lost.empty() ? "kept" : lost.c_str());
    std::printf("stress_net: most in flight %llu, most echoes in one frame %zu\n",
                static_cast<unsigned long long>(maxInFlight), largestFrameBatch);
    std::printf("stress_net: resident memory after 1 s %ld KiB, highest %ld KiB (growth %ld KiB)\n", rssAfterWarmUp,
                rssMax, growthKiB);
    std::printf("stress_net: %s\n", ok ? "PASS" : "FAIL");
    // The verdict is already settled and printed, so a disconnect notice that sets lost now cannot
    // change it.
    client.Disconnect("done");
    return ok ? 0 : 1;
}
