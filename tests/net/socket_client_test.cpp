/*
 * Exercises SocketClientBase over real loopback sockets, against either GameServer, which echoes
 * and obeys request commands, or RawPeer, which gives a test the raw bytes. Two clocks are at
 * work: sockets move in real time, while heartbeat and timeout deadlines move only by the seconds
 * passed to Step. The client's Update, run inside each frame, hands connection events and packets
 * to reports, and the tests wait by running frames of zero game time until reports shows the
 * result. Deadlines are then crossed in one large Step, without real waiting.
 */
#include <gtest/gtest.h>

#include "GameServer.h"
#include "GameServerCommands.h"
#include "socket_test_support.h"

namespace halvor {
namespace {

using namespace nettest;
using Status = SocketClientBase::NetworkStatus;

class SocketClientTest : public ClockedTest {
protected:
    void SetUp() override {
        ClockedTest::SetUp();
        client.Init(7);
        reports.Attach(client);
    }

    // One frame of the game with the client's per-frame step.
    void Step(double seconds = 0) {
        RunFrame(seconds, [this] { client.Update(); });
    }
    // Frames of no game time until pred holds or a real-time limit passes.
    template <class Pred> bool StepUntil(Pred pred, std::chrono::milliseconds limit = 3000ms) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!pred()) {
            if (std::chrono::steady_clock::now() >= until) return false;
            // The pause gives the network real time to make progress; the zero-second Step then
            // delivers what has arrived without bringing a heartbeat or timeout nearer.
            std::this_thread::sleep_for(1ms);
            Step();
        }
        return true;
    }
    void StepFor(std::chrono::milliseconds span) {
        const auto until = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(1ms);
            Step();
        }
    }
    // Waits for exactly one "connected" in reports, so a test that connects a second time must
    // clear reports first or do its own waiting. It returns void because the ASSERT macros need
    // that.
    void ConnectTo(unsigned short port) {
        client.Connect("127.0.0.1", port);
        ASSERT_TRUE(StepUntil([&] { return reports.Count("connected") == 1; }));
        ASSERT_EQ(client._networkStatus(), Status::CONNECTED);
    }
    void Send(std::uint16_t cmdId, const std::vector<std::uint8_t>& payload) {
        const NetPacketBase packet(MsgType::DATA, cmdId, payload);
        client.SendBase(&packet);
    }
    // Accepts more than n packets, so a test that cares about the exact number has to check the
    // size afterwards.
    bool WaitPackets(std::size_t n) {
        return StepUntil([&] { return reports.packets.size() >= n; });
    }

    SocketClientBase client;
    Reports reports;
};

TEST_F(SocketClientTest, EchoesComeBackInOrderOnTheMainThreadStep) {
    GameServer server;
    ConnectTo(server.Start());
    EXPECT_EQ(client.Host(), "127.0.0.1");
    EXPECT_EQ(client.Port(), server.port());
    // All 200 go out with no frame in between, as commands 100 to 299, so the index in
    // reports.packets shows whether order was kept.
    for (std::uint16_t i = 0; i < 200; ++i) Send(100 + i, Bytes("packet " + std::to_string(i)));
    ASSERT_TRUE(WaitPackets(200));
    for (std::uint16_t i = 0; i < 200; ++i) {
        EXPECT_EQ(reports.packets[i]->msgType, MsgType::DATA);
        EXPECT_EQ(reports.packets[i]->CmdId, 100 + i);
        EXPECT_EQ(*reports.packets[i]->Data, Bytes("packet " + std::to_string(i)));
    }
    EXPECT_TRUE(client.IsConnected());
}

TEST_F(SocketClientTest, NothingIsDeliveredWithoutThePerFrameStep) {
    GameServer server;
    ConnectTo(server.Start());
    Send(1, Bytes("a"));
    // Long enough in real time for the echo to come back, yet no Update runs, so the packet may
    // wait in the client but must not reach the callback.
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(reports.packets.empty());
    ASSERT_TRUE(WaitPackets(1));
}

TEST_F(SocketClientTest, EmptyPayloadIsFiveBytesOnTheWireAndAHeartbeatSix) {
    RawPeer peer;
    client.Connect("127.0.0.1", peer.port());
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(StepUntil([&] { return reports.Count("connected") == 1; }));
    // Connecting made the first heartbeat due 15 s later.
    EXPECT_EQ(peer.Read(1, 30ms).size(), 0u);

    // A missing payload and an empty one must look the same on the wire: the five header bytes and
    // nothing more.
    const NetPacketBase empty(MsgType::DATA, 300, std::nullopt);
    client.SendBase(&empty);
    EXPECT_EQ(peer.Read(5), WireFrame(300, {}));
    Send(301, {});
    EXPECT_EQ(peer.Read(5), WireFrame(301, {}));

    // One step over the whole interval makes the heartbeat due. It is command 2001 with a single
    // zero byte, so 5 + 1 = 6 bytes, and the short read after it shows that just one was sent.
    Step(SocketClientBase::_HeartBeatTime);
    EXPECT_EQ(peer.Read(6), WireFrame(2001, {0}));
    EXPECT_EQ(peer.Read(1, 30ms).size(), 0u);
}

TEST_F(SocketClientTest, OversizedPayloadIsRefusedWithNothingOnTheWire) {
    RawPeer peer;
    const ErrorLines log;
    client.Connect("127.0.0.1", peer.port());
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(StepUntil([&] { return reports.Count("connected") == 1; }));

    // One byte over the limit. The refusal happens in the send itself and costs one error line,
    // not the connection.
    Send(1, std::vector<std::uint8_t>(SocketClientBase::MaxPayloadLength + 1, 1));
    Send(2, Bytes("next"));
    // The first bytes on the wire are the small frame's: the long one never went out.
    EXPECT_EQ(peer.Read(9), WireFrame(2, Bytes("next")));
    const std::vector<std::string> errors = log.Taken();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("SocketClientBase::SendBase"), std::string::npos);
    Step();
    EXPECT_TRUE(client.IsConnected());
    EXPECT_TRUE(reports.events == std::vector<std::string>{"connected"});
}

TEST_F(SocketClientTest, LongestPayloadIsEchoedWhole) {
    GameServer server;
    ConnectTo(server.Start());
    std::vector<std::uint8_t> payload(SocketClientBase::MaxPayloadLength);
    // Since 7 is odd, the pattern takes all 256 byte values before it repeats, so a lost byte or a
    // small shift inside the payload shows up in the comparison.
    for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<std::uint8_t>(i * 7);
    Send(77, payload);
    ASSERT_TRUE(WaitPackets(1));
    EXPECT_EQ(*reports.packets[0]->Data, payload);
}

TEST_F(SocketClientTest, FrameSplitAtEveryPositionArrivesOnceAfterItsLastByte) {
    RawPeer peer;
    client.Connect("127.0.0.1", peer.port());
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(StepUntil([&] { return reports.Count("connected") == 1; }));
    const auto frame = WireFrame(555, Bytes("split"));
    // The frame is 5 + 5 = 10 bytes, so the cuts run from 1 to 9 on one connection. With cut 3,
    // two packets have come from the earlier rounds; the first 3 bytes must leave the count at 2
    // and the other 7 must raise it to 3.
    for (std::size_t cut = 1; cut < frame.size(); ++cut) {
        peer.Write({frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(cut)});
        StepFor(5ms);
        EXPECT_EQ(reports.packets.size(), cut - 1) << "cut at " << cut;
        peer.Write({frame.begin() + static_cast<std::ptrdiff_t>(cut), frame.end()});
        ASSERT_TRUE(WaitPackets(cut)) << "cut at " << cut;
        EXPECT_EQ(reports.packets.back()->CmdId, 555);
        EXPECT_EQ(*reports.packets.back()->Data, Bytes("split"));
    }
    StepFor(5ms);
    EXPECT_EQ(reports.packets.size(), frame.size() - 1);
}

TEST_F(SocketClientTest, SeveralFramesInOneWriteAreDeliveredInOrderInOneStep) {
    RawPeer peer;
    client.Connect("127.0.0.1", peer.port());
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(StepUntil([&] { return reports.Count("connected") == 1; }));
    std::vector<std::uint8_t> burst;
    // Payloads of 0 to 4 bytes give frames of 5 to 9 bytes, 35 in all, so the receiver has to find
    // each boundary from the length field.
    for (std::uint16_t i = 0; i < 5; ++i) {
        const auto f = WireFrame(10 + i, Bytes(std::string(i, 'z')));
        burst.insert(burst.end(), f.begin(), f.end());
    }
    peer.Write(burst); // one small write: one segment, one read
    ASSERT_TRUE(WaitPackets(1));
    ASSERT_EQ(reports.packets.size(), 5u) << "all five come in the step that delivers the first";
    for (std::uint16_t i = 0; i < 5; ++i) {
        EXPECT_EQ(reports.packets[i]->CmdId, 10 + i);
        // The first frame has no payload, and its Data must still hold a value, an empty vector,
        // because it is dereferenced here.
        EXPECT_EQ(reports.packets[i]->Data->size(), i);
    }
}

TEST_F(SocketClientTest, ServerSplittingEveryFrameByteByByteStillDeliversWholePackets) {
    GameServer server;
    ConnectTo(server.Start());
    // The request is not echoed itself: the first packet reported has to be command 40.
    Send(GameServerCommands::SplitMe, {});
    for (std::uint16_t i = 0; i < 3; ++i) Send(40 + i, Bytes("piece" + std::to_string(i)));
    ASSERT_TRUE(WaitPackets(3));
    for (std::uint16_t i = 0; i < 3; ++i) {
        EXPECT_EQ(reports.packets[i]->CmdId, 40 + i);
        EXPECT_EQ(*reports.packets[i]->Data, Bytes("piece" + std::to_string(i)));
    }
}

TEST_F(SocketClientTest, KickOnRequestReportsKickClosesAndIsNotAPacket) {
    GameServer server;
    ConnectTo(server.Start());
    Send(GameServerCommands::KickMe, {});
    // The kick arrives as a disconnect reason, not through the message callback. By then the
    // client has closed its side and is back at NONE, from which it can connect again.
    ASSERT_TRUE(StepUntil([&] { return reports.Count("disconnected:Kick") == 1; }));
    EXPECT_TRUE(reports.packets.empty());
    EXPECT_FALSE(client.IsConnected());
    EXPECT_EQ(client._networkStatus(), Status::NONE);
    EXPECT_TRUE(StepUntil([&] { return server.ClientCount() == 0; }));
}

TEST_F(SocketClientTest, KickAfterAChosenPacketComesAfterItsEcho) {
    GameServer server({.kickAfter = 2});
    ConnectTo(server.Start());
    // With kickAfter at 2, the echoes of packets 1 and 2 must be delivered before the kick is
    // reported, and the third gets no echo.
    for (std::uint16_t i = 1; i <= 3; ++i) Send(i, Bytes("p"));
    ASSERT_TRUE(StepUntil([&] { return reports.Count("disconnected:Kick") == 1; }));
    ASSERT_EQ(reports.packets.size(), 2u);
    EXPECT_EQ(reports.packets[1]->CmdId, 2);
}

TEST_F(SocketClientTest, HeartbeatReplyClearsTheDeadlineAndIsAlsoDelivered) {
    GameServer server;
    ConnectTo(server.Start());
    Step(SocketClientBase::_HeartBeatTime); // the heartbeat falls due and goes out
    ASSERT_TRUE(WaitPackets(1));
    EXPECT_EQ(reports.packets[0]->msgType, MsgType::HEARTBEAT);
    EXPECT_EQ(reports.packets[0]->CmdId, SocketClientBase::_CMD_HeartBeatRet);
    // Five seconds and then one more pass the reply deadline, which would report a timeout had the
    // reply not cleared it. The 6 s in all stay below the 15 s after which the next heartbeat is
    // due.
    Step(SocketClientBase::_HeartBeatTimeOut);
    Step(1);
    EXPECT_EQ(reports.Count("timeout"), 0u);
    EXPECT_TRUE(client.IsConnected());
}

TEST_F(SocketClientTest, NoHeartbeatReplyWithinFiveSecondsTimesOutEvenIfDataArrives) {
    GameServer server;
    ConnectTo(server.Start());
    Send(GameServerCommands::StallMe, {});
    // The server must have taken the stall request before the heartbeat leaves, or it might still
    // answer it. Stalled, it goes on counting frames, so the count of 2 shows that the heartbeat
    // arrived.
    ASSERT_TRUE(StepUntil([&] { return server.FramesReceived() == 1; }));
    Step(SocketClientBase::_HeartBeatTime);
    ASSERT_TRUE(StepUntil([&] { return server.FramesReceived() == 2; })); // the heartbeat
    server.SendFrameToAll(60, Bytes("not a reply"));
    ASSERT_TRUE(WaitPackets(1));
    // Ordinary data has just been delivered but must not move the deadline: at 4.5 s nothing is
    // reported, and the next half second reaches 5 s and ends the connection.
    Step(SocketClientBase::_HeartBeatTimeOut - 0.5);
    EXPECT_EQ(reports.Count("timeout"), 0u);
    Step(0.5);
    EXPECT_EQ(reports.events, (std::vector<std::string>{"connected", "timeout"}));
    EXPECT_FALSE(client.IsConnected());
    EXPECT_EQ(client._networkStatus(), Status::NONE);
}

TEST_F(SocketClientTest, RefusedConnectionReportsNetworkErrorThenTheArmedDeadline) {
    client.Connect("127.0.0.1", ClosedPort());
    ASSERT_TRUE(StepUntil([&] { return !reports.events.empty(); }));
    EXPECT_EQ(reports.events, std::vector<std::string>{"disconnected:NetworkError"});
    // The refusal does not disarm the deadline that Connect set. It still fires once the full
    // connect time has passed, and the 10 s after that show that it fires once.
    Step(SocketClientBase::_ConnectTimeOut - 0.1);
    EXPECT_EQ(reports.events.size(), 1u);
    Step(0.1);
    EXPECT_EQ(reports.events, (std::vector<std::string>{"disconnected:NetworkError", "timeout"}));
    Step(10);
    EXPECT_EQ(reports.events.size(), 2u);
}

TEST_F(SocketClientTest, HostNamesAreResolved) {
    GameServer server;
    client.Connect("localhost", server.Start());
    ASSERT_TRUE(StepUntil([&] { return !reports.events.empty(); }));
    EXPECT_EQ(reports.events[0], "connected");
    // Host() gives back the name passed to Connect, not the address it resolved to.
    EXPECT_EQ(client.Host(), "localhost");
}

TEST_F(SocketClientTest, BurstLargerThanTheSocketBuffersArrivesWholeAndInOrder) {
    RawPeer peer;
    client.Connect("127.0.0.1", peer.port());
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(StepUntil([&] { return reports.Count("connected") == 1; }));
    // The peer reads nothing yet, so most of this waits in the client for the socket to drain.
    constexpr int count = 400;
    std::vector<std::uint8_t> expected;
    // The total is 400 * 20005 = 8,002,000 bytes. It has to fit into MaxUnsentBytes and the socket
    // buffers together, because the client ends a connection whose unsent data passes that limit.
    // The fill byte repeats after 256 frames, but the command id still tells frame 0 from frame
    // 256.
    for (int i = 0; i < count; ++i) {
        const std::vector<std::uint8_t> payload(20000, static_cast<std::uint8_t>(i));
        Send(static_cast<std::uint16_t>(i), payload);
        const auto frame = WireFrame(static_cast<std::uint16_t>(i), payload);
        expected.insert(expected.end(), frame.begin(), frame.end());
        if (i % 50 == 0) Step();
    }
    std::vector<std::uint8_t> got;
    const auto until = std::chrono::steady_clock::now() + 5000ms;
    while (got.size() < expected.size() && std::chrono::steady_clock::now() < until) {
        // Asks for no more than what is still expected, so the last read does not wait for bytes
        // that will not come. A short or empty read is fine, as the loop goes on until the 5 s
        // limit.
        const auto part = peer.Read(std::min<std::size_t>(65536, expected.size() - got.size()), 10ms);
        got.insert(got.end(), part.begin(), part.end());
    }
    EXPECT_TRUE(got == expected) << got.size() << " of " << expected.size() << " bytes";
    EXPECT_TRUE(client.IsConnected());
}

TEST_F(SocketClientTest, ServerThatNeverReadsEndsTheConnectionPastTheUnsentLimit) {
    RawPeer peer;
    const ErrorLines log;
    client.Connect("127.0.0.1", peer.port());
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(StepUntil([&] { return reports.Count("connected") == 1; }));
    // Far more than the limit and every socket buffer on the way can take; the peer reads nothing.
    const std::vector<std::uint8_t> payload(SocketClientBase::MaxPayloadLength, 7);
    const std::size_t sends = 4 * SocketClientBase::MaxUnsentBytes / payload.size();
    // Stops as soon as the client gives up, so the full count is an upper bound. The occasional
    // Step keeps frames running while data piles up.
    for (std::size_t i = 0; i < sends && client.IsConnected(); ++i) {
        Send(1, payload);
        if (i % 16 == 0) Step();
    }
    EXPECT_FALSE(client.IsConnected());
    ASSERT_TRUE(StepUntil([&] { return reports.events.size() >= 2; }));
    // The extra frames would show a second report. Crossing the limit must give one disconnect and
    // one error line, however many sends came before it.
    StepFor(20ms);
    EXPECT_TRUE(reports.events == (std::vector<std::string>{"connected", "disconnected:SocketError"}));
    const std::vector<std::string> errors = log.Taken();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("unsent"), std::string::npos) << errors[0];
}

TEST_F(SocketClientTest, UnknownHostReportsNetworkError) {
    // The .invalid top-level domain is reserved and never resolves, so the port does not matter.
    // The resolver may be slow to say so, hence the longer limit below.
    client.Connect("host.invalid", 9);
    // A name server that never answers is the machine's problem, not the client's.
    if (!StepUntil([&] { return !reports.events.empty(); }, 10000ms)) GTEST_SKIP() << "no answer from the resolver";
    EXPECT_EQ(reports.events[0], "disconnected:NetworkError");
}

TEST_F(SocketClientTest, SendingWhileNotConnectedReportsNetworkErrorOnTheNextFrame) {
    Send(1, Bytes("lost"));
    // The loss is queued, not reported from inside the send, so a caller does not get its own
    // disconnect callback in the middle of sending.
    EXPECT_TRUE(reports.events.empty());
    Step();
    EXPECT_EQ(reports.events, std::vector<std::string>{"disconnected:NetworkError"});
}

TEST_F(SocketClientTest, ConnectWithEmptyHostOrWhileConnectingIsIgnored) {
    client.Connect("", 1234);
    // Runs past the connect deadline: an ignored Connect must not have armed it, or "timeout"
    // would appear here.
    Step(SocketClientBase::_ConnectTimeOut + 1);
    EXPECT_TRUE(reports.events.empty());
    EXPECT_EQ(client._networkStatus(), Status::NONE);

    GameServer server;
    server.Start();
    client.Connect("127.0.0.1", server.port());
    EXPECT_EQ(client._networkStatus(), Status::CONNECTING);
    // Aimed at a closed port, so if this call were honoured the port would change and a
    // NetworkError would follow. The first attempt has to go on undisturbed.
    client.Connect("127.0.0.1", ClosedPort());
    EXPECT_EQ(client.Port(), server.port());
    ASSERT_TRUE(StepUntil([&] { return reports.Count("connected") == 1; }));
    StepFor(20ms);
    EXPECT_EQ(server.ClientCount(), 1u);
    EXPECT_EQ(reports.events, std::vector<std::string>{"connected"});
}

TEST_F(SocketClientTest, ConnectWhileConnectedKeepsTheConnection) {
    GameServer server;
    ConnectTo(server.Start());
    client.Connect("127.0.0.1", server.port());
    // Gives a second connection time to appear on the server or in the events before both are
    // checked.
    StepFor(20ms);
    EXPECT_EQ(reports.events, std::vector<std::string>{"connected"});
    EXPECT_EQ(server.ClientCount(), 1u);
    EXPECT_TRUE(client.IsConnected());
}

TEST_F(SocketClientTest, ServerEndingTheConnectionReportsAsTheStateTableSays) {
    struct Case {
        const char* name;
        std::uint16_t request;
        const char* reason;
    };
    // How the connection ends decides the reason: an orderly close and an impossible frame length
    // are SocketError, a reset is NetworkError.
    const Case cases[] = {
        {"orderly close: end of stream", GameServerCommands::CloseMe, "disconnected:SocketError"},
        {"reset", GameServerCommands::ResetMe, "disconnected:NetworkError"},
        {"length below the header", GameServerCommands::GarbageMe, "disconnected:SocketError"},
    };
    GameServer server;
    server.Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // ConnectTo waits for exactly one "connected", so each case starts from empty reports.
        // Client and server are reused, so each case after the first also needs the client to
        // connect again after a loss.
        reports = {};
        reports.Attach(client);
        ConnectTo(server.port());
        Send(c.request, {});
        ASSERT_TRUE(StepUntil([&] { return reports.events.size() == 2; }));
        EXPECT_EQ(reports.events[1], c.reason);
        EXPECT_FALSE(client.IsConnected());
        EXPECT_EQ(client._networkStatus(), Status::NONE);
        StepFor(10ms);
        EXPECT_EQ(reports.events.size(), 2u) << "a loss is reported once";
    }
}

TEST_F(SocketClientTest, PacketsBeforeABadLengthAreDroppedWithTheConnection) {
    RawPeer peer;
    client.Connect("127.0.0.1", peer.port());
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(StepUntil([&] { return reports.Count("connected") == 1; }));
    auto bytes = WireFrame(5, Bytes("before"));
    // A length of 4 in little-endian order, one less than the five-byte header, so no valid frame
    // can start here. It goes out in the same write as the good frame, whose packet is then
    // dropped instead of delivered.
    bytes.insert(bytes.end(), {0x04, 0x00, 0x00, 0x00});
    peer.Write(bytes);
    ASSERT_TRUE(StepUntil([&] { return reports.events.size() == 2; }));
    EXPECT_EQ(reports.events[1], "disconnected:SocketError");
    EXPECT_TRUE(reports.packets.empty());
}

TEST_F(SocketClientTest, DisconnectReportsTheMessageAtOnceAndNothingLater) {
    GameServer server;
    ConnectTo(server.Start());
    Send(1, Bytes("in flight"));
    client.Disconnect("bye");
    // Checked with no Step in between: Disconnect calls back before it returns, with the given
    // text as the reason, unlike losses, which wait for a frame.
    EXPECT_EQ(reports.events, (std::vector<std::string>{"connected", "disconnected:bye"}));
    EXPECT_FALSE(client.IsConnected());
    StepFor(30ms);
    EXPECT_EQ(reports.events.size(), 2u);
    EXPECT_TRUE(StepUntil([&] { return server.ClientCount() == 0; }));
    // Without a connection there is nothing to disconnect.
    client.Disconnect("again");
    EXPECT_EQ(reports.events.size(), 2u);
}

TEST_F(SocketClientTest, ReconnectsAfterALoss) {
    GameServer server;
    server.Start();
    ConnectTo(server.port());
    Send(GameServerCommands::KickMe, {});
    ASSERT_TRUE(StepUntil([&] { return reports.Count("disconnected:Kick") == 1; }));
    client.Connect("127.0.0.1", server.port());
    // The first "connected" is still in reports, so this waits for a count of 2; ConnectTo would
    // wait for 1 and fail.
    ASSERT_TRUE(StepUntil([&] { return reports.Count("connected") == 2; }));
    Send(9, Bytes("again"));
    ASSERT_TRUE(WaitPackets(1));
}

TEST_F(SocketClientTest, UnsetMessageCallbackLeavesEverythingQueued) {
    GameServer server;
    ConnectTo(server.Start());
    // An empty callback must hold packets back, not discard them: the echo arrives during the 30
    // ms and is delivered once Attach sets the callback again.
    client.OnGetMsg = {};
    Send(3, Bytes("held"));
    StepFor(30ms);
    EXPECT_TRUE(reports.packets.empty());
    reports.Attach(client);
    ASSERT_TRUE(WaitPackets(1));
}

} // namespace
} // namespace halvor
