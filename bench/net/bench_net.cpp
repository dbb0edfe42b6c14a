// Round trips and throughput of 1 KiB packets through SocketClientBase and the dev server's game
// port, beside a plain Asio client speaking the same frames to the same server in the same run.
// The client's per-frame step runs in a tight loop here, so frame pacing does not count.
#include <benchmark/benchmark.h>

#include "net/Asio.h"
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchTable.h"
#include "GameServer.h"
#include "engine/scene/Log.h"
#include "net/NetByteMaps.h"
#include "net/NetFrame.h"
#include "net/SocketClientBase.h"

namespace {

using asio::ip::tcp;

constexpr std::size_t PacketSize = 1024;
constexpr int Window = 32; // packets in flight in the throughput runs

unsigned short g_port = 0;

// A connected SocketClientBase that counts what comes back.
struct ShellClient {
    halvor::SocketClientBase client;
    std::uint64_t received = 0;
    halvor::NetPacketBase packet{halvor::MsgType::DATA, 100, std::vector<std::uint8_t>(PacketSize, 0x33)};

    ShellClient() {
        bool connected = false;
        client.Init(1);
        client.OnConnected = [&connected](int) { connected = true; };
        client.OnGetMsg = [this](int, const std::shared_ptr<halvor::NetPacketBase>& p) {
            if (p->msgType == halvor::MsgType::DATA) ++received;
        };
        client.Connect("127.0.0.1", g_port);
        while (!connected) client.Update();
    }
    void Exchange(int count) {
        const std::uint64_t target = received + count;
        for (int i = 0; i < count; ++i) client.SendBase(&packet);
        // Yielding keeps the spinning step from starving the I/O thread on a busy machine.
        while (received < target) {
            client.Update();
            if (received < target) std::this_thread::yield();
        }
    }
};

// The baseline: blocking Asio calls on the caller's thread, the same frames and byte maps.
struct PlainClient {
    asio::io_context io;
    tcp::socket socket{io};
    std::vector<std::uint8_t> payload = std::vector<std::uint8_t>(PacketSize, 0x33);
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> in;

    PlainClient() {
        socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), g_port));
        socket.set_option(tcp::no_delay(true));
    }
    void Exchange(int count) {
        out.clear();
        for (int i = 0; i < count; ++i) halvor::AppendNetFrame(out, 100, payload.data(), payload.size());
        asio::write(socket, asio::buffer(out));
        for (int i = 0; i < count; ++i) {
            std::uint8_t head[halvor::NetFrameFormat::HeadLen];
            asio::read(socket, asio::buffer(head));
            const std::size_t length = head[0] | (head[1] << 8);
            in.resize(length - halvor::NetFrameFormat::HeadLen);
            asio::read(socket, asio::buffer(in));
            std::vector<std::uint8_t> body(in.size());
            for (std::size_t b = 0; b < in.size(); ++b) body[b] = halvor::NetByteMaps::Recv[in[b]];
            benchmark::DoNotOptimize(body.data());
        }
    }
};

template <class Client> void RoundTrip(benchmark::State& state) {
    Client client;
    for (auto _ : state) client.Exchange(1);
    state.SetItemsProcessed(state.iterations());
}

template <class Client> void Throughput(benchmark::State& state) {
    Client client;
    for (auto _ : state) client.Exchange(Window);
    halvor::bench::SetPerOp(state, Window);
    state.SetItemsProcessed(state.iterations() * Window);
    state.SetBytesProcessed(state.iterations() * Window * PacketSize * 2);
}

// Repeated, and compared by median, so a busy machine's hiccups move the ratio less.
BENCHMARK_TEMPLATE(RoundTrip, ShellClient)->Name("RoundTrip/SocketClient")->UseRealTime()->Repetitions(5);
BENCHMARK_TEMPLATE(RoundTrip, PlainClient)->Name("RoundTrip/PlainAsio")->UseRealTime()->Repetitions(5);
BENCHMARK_TEMPLATE(Throughput, ShellClient)->Name("Throughput/SocketClient")->UseRealTime()->Repetitions(5);
BENCHMARK_TEMPLATE(Throughput, PlainClient)->Name("Throughput/PlainAsio")->UseRealTime()->Repetitions(5);

} // namespace

int main(int argc, char** argv) {
    // Release builds run without the engine log; its per-packet lines would be what is measured.
    engine::Log::SetEnabled(false);
    halvor::GameServer server;
    g_port = server.Start();

    using halvor::bench::Goal;
    return halvor::bench::RunAndPrint(argc, argv,
                                      {
                                          {"game connection round trip, 1 KiB packet, vs plain Asio",
                                           "RoundTrip/SocketClient", "RoundTrip/PlainAsio", Goal::AtLeast(0.8)},
                                          {"game connection throughput, 1 KiB x 32 in flight, vs plain Asio",
                                           "Throughput/SocketClient", "Throughput/PlainAsio", Goal::AtLeast(0.9)},
                                      });
}
