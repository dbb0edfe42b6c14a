/*
 * Checks the wire format and its helpers on plain byte vectors, without opening a connection.
 * WireFrame builds a frame and NetFrameReceiver takes it apart again; the receiver keeps state
 * between Feed calls, both the bytes of an unfinished frame and a failure, which lasts until
 * Reset. The remaining tests cover packet copying and compression, and the small address and
 * reachability helpers.
 */
#include <gtest/gtest.h>

#include "hotupdate/index/GzipUtils.h"
#include "net/IpV6Utils.h"
#include "net/NetByteMaps.h"
#include "net/NetFrame.h"
#include "net/NetPacket.h"
#include "net/NetUtils.h"
#include "socket_test_support.h"

#include "engine/platform/Application.h"

namespace halvor {
namespace {

using nettest::Bytes;
using nettest::WireFrame;

TEST(NetByteMapsTest, RecvUndoesSend) {
    // Getting every one of the 256 values back also proves that Send maps no two bytes to the same
    // one.
    for (int b = 0; b < 256; ++b) EXPECT_EQ(NetByteMaps::Recv[NetByteMaps::Send[b]], b);
    int fixedPoints = 0;
    for (int b = 0; b < 256; ++b) fixedPoints += NetByteMaps::Send[b] == b;
    EXPECT_LT(fixedPoints, 8) << "the substitution should actually move bytes";
}

// Two payload bytes make 2 length + 1 check + 2 command + 2 = 7, so the length counts the header
// too. The length travels unscrambled, low byte first, and the check byte is the low length byte
// looked up in Recv. Command and payload go through Send, with 0x34 ahead of 0x12.
TEST(NetFrameTest, HeaderIsLittleEndianWithCheckByteAndScrambledBody) {
    const auto frame = WireFrame(0x1234, {0x00, 0xFF});
    ASSERT_EQ(frame.size(), 7u);
    EXPECT_EQ(frame[0], 7);
    EXPECT_EQ(frame[1], 0);
    EXPECT_EQ(frame[2], NetByteMaps::Recv[7]);
    EXPECT_EQ(frame[3], NetByteMaps::Send[0x34]);
    EXPECT_EQ(frame[4], NetByteMaps::Send[0x12]);
    EXPECT_EQ(frame[5], NetByteMaps::Send[0x00]);
    EXPECT_EQ(frame[6], NetByteMaps::Send[0xFF]);
}

TEST(NetFrameTest, EmptyPayloadIsFiveBytesAndHeartbeatSix) {
    EXPECT_EQ(WireFrame(100, {}).size(), 5u);
    const auto heartbeat = WireFrame(2001, {0});
    ASSERT_EQ(heartbeat.size(), 6u);
    EXPECT_EQ(heartbeat[0], 6);
    EXPECT_EQ(heartbeat[5], NetByteMaps::Send[0]);
}

// The length field tops out at 0xFFFF, or 65535, and includes the 5 header bytes, which leaves
// 65530 for the payload. The round trip shows that the receiver accepts this extreme as well.
TEST(NetFrameTest, LongestPayloadUsesTheWholeLengthField) {
    const std::vector<std::uint8_t> payload(NetFrameFormat::MaxPayload, 0xAB);
    const auto frame = WireFrame(9, payload);
    EXPECT_EQ(frame[0], 0xFF);
    EXPECT_EQ(frame[1], 0xFF);
    NetFrameReceiver receiver;
    std::vector<NetFrame> out;
    ASSERT_TRUE(receiver.Feed(frame.data(), frame.size(), out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].payload, payload);
}

// The frame is 5 + 7 = 12 bytes, so the cut runs from 1 to 11 and falls inside the length, the
// header and the payload in turn. Each cut starts with a fresh receiver, so nothing carries over.
TEST(NetFrameReceiverTest, FrameSplitAtEveryPositionIsDeliveredOnceAfterTheLastPart) {
    const auto frame = WireFrame(4242, Bytes("payload"));
    for (std::size_t cut = 1; cut < frame.size(); ++cut) {
        NetFrameReceiver receiver;
        std::vector<NetFrame> out;
        ASSERT_TRUE(receiver.Feed(frame.data(), cut, out));
        EXPECT_TRUE(out.empty()) << "cut at " << cut;
        // An unfinished frame stays buffered whole, header included.
        EXPECT_EQ(receiver.Buffered(), cut);
        ASSERT_TRUE(receiver.Feed(frame.data() + cut, frame.size() - cut, out));
        ASSERT_EQ(out.size(), 1u) << "cut at " << cut;
        EXPECT_EQ(out[0].cmdId, 4242);
        EXPECT_EQ(out[0].payload, Bytes("payload"));
        EXPECT_EQ(receiver.Buffered(), 0u);
    }
}

TEST(NetFrameReceiverTest, ByteByByteAndManyFramesInOneChunkKeepOrder) {
    std::vector<std::uint8_t> stream;
    for (std::uint16_t i = 0; i < 20; ++i) {
        // Frame i carries i bytes of value i, so the first has an empty payload and all 20 differ
        // in size. A boundary misplaced by one byte would spoil the frames after it.
        const auto f = WireFrame(i, std::vector<std::uint8_t>(i, static_cast<std::uint8_t>(i)));
        stream.insert(stream.end(), f.begin(), f.end());
    }
    for (const bool byteByByte : {false, true}) {
        NetFrameReceiver receiver;
        std::vector<NetFrame> out;
        if (byteByByte)
            for (auto b : stream) ASSERT_TRUE(receiver.Feed(&b, 1, out));
        else
            ASSERT_TRUE(receiver.Feed(stream.data(), stream.size(), out));
        ASSERT_EQ(out.size(), 20u);
        for (std::uint16_t i = 0; i < 20; ++i) {
            EXPECT_EQ(out[i].cmdId, i);
            EXPECT_EQ(out[i].payload, std::vector<std::uint8_t>(i, static_cast<std::uint8_t>(i)));
        }
    }
}

TEST(NetFrameReceiverTest, CheckByteIsIgnored) {
    auto frame = WireFrame(7, Bytes("x"));
    // XOR with a non-zero value is certain to change the byte, so the frame really does carry a
    // wrong check code.
    frame[NetFrameFormat::CheckCodeIndex] ^= 0x5A;
    NetFrameReceiver receiver;
    std::vector<NetFrame> out;
    ASSERT_TRUE(receiver.Feed(frame.data(), frame.size(), out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].payload, Bytes("x"));
}

// A frame cannot be shorter than its own 5-byte header, so lengths 0 to 4 are refused as soon as
// three bytes are in, without waiting for the rest of the header.
TEST(NetFrameReceiverTest, LengthBelowTheHeaderIsAProtocolError) {
    for (std::uint8_t length = 0; length < 5; ++length) {
        NetFrameReceiver receiver;
        std::vector<NetFrame> out;
        const auto good = WireFrame(1, Bytes("ok"));
        std::vector<std::uint8_t> bytes = {length, 0x00, 0x00};
        EXPECT_FALSE(receiver.Feed(bytes.data(), bytes.size(), out)) << "length " << int(length);
        EXPECT_TRUE(receiver.failed());
        // Once failed it stays failed: the rest of the stream cannot be framed.
        EXPECT_FALSE(receiver.Feed(good.data(), good.size(), out));
        EXPECT_TRUE(out.empty());
        // Reset clears the failure and the leftover bytes together; otherwise the good frame would
        // be read from the wrong position.
        receiver.Reset();
        EXPECT_TRUE(receiver.Feed(good.data(), good.size(), out));
        EXPECT_EQ(out.size(), 1u);
    }
}

// Length 2 is already invalid after two bytes, yet it is judged only when the third arrives.
TEST(NetFrameReceiverTest, TwoBytesOfLengthWaitForTheThird) {
    NetFrameReceiver receiver;
    std::vector<NetFrame> out;
    const std::uint8_t bad[] = {0x02, 0x00};
    EXPECT_TRUE(receiver.Feed(bad, 2, out));
    const std::uint8_t third = 0x00;
    EXPECT_FALSE(receiver.Feed(&third, 1, out));
}

// Copying from the base type keeps command and data but not the message type: a HEARTBEAT reply
// becomes DATA. Absent data stays absent and does not turn into an empty vector.
TEST(NetPacketTest, CopiesKeepCommandAndDataAndAreAlwaysData) {
    const NetPacketBase heartbeatReply(MsgType::HEARTBEAT, 2002, NetPacketBase::Bytes{0});
    const NetPacket copy(heartbeatReply);
    EXPECT_EQ(copy.msgType, MsgType::DATA);
    EXPECT_EQ(copy.CmdId, 2002);
    EXPECT_EQ(copy.Data, heartbeatReply.Data);
    const NetPacket made(5, std::nullopt);
    EXPECT_EQ(made.msgType, MsgType::DATA);
    EXPECT_FALSE(made.Data.has_value());
}

TEST(NetPacketTest, CompressIsGzipAndDecompressUndoesIt) {
    std::string text;
    for (int i = 0; i < 100; ++i) text += "hello ";
    NetPacket packet(8, Bytes(text));
    packet.Compress();
    ASSERT_TRUE(packet.Data.has_value());
    ASSERT_GE(packet.Data->size(), 2u);
    // 0x1F 0x8B is the signature that opens a gzip stream.
    EXPECT_EQ((*packet.Data)[0], 0x1F);
    EXPECT_EQ((*packet.Data)[1], 0x8B);
    EXPECT_LT(packet.Data->size(), text.size());
    packet.Decompress();
    EXPECT_EQ(*packet.Data, Bytes(text));

    // With no data both calls leave the packet as it is.
    NetPacket empty(9, std::nullopt);
    empty.Compress();
    empty.Decompress();
    EXPECT_FALSE(empty.Data.has_value());
}

TEST(NetPacketTest, PayloadUnpackingPastTheLimitIsAnError) {
    // Gzip members may be joined end to end and unpack as one stream. Each member here unpacks to
    // 1 MiB, and the loop adds one more than the limit holds in whole MiB: a limit of 4 MiB, say,
    // would get 5 members. The packed input stays small, so it is the unpacked size that trips the
    // limit.
    const auto member = GzipUtils::Compress(Bytes(std::string(1u << 20, 'x')));
    NetPacket::Bytes bomb;
    for (std::size_t i = 0; i <= NetPacketBase::MaxPayloadSize >> 20; ++i)
        bomb.insert(bomb.end(), member.begin(), member.end());
    NetPacket packet(8, bomb);
    EXPECT_THROW(packet.Decompress(), std::runtime_error);
}

TEST(IpV6UtilsTest, HostStaysAsGivenOverIpv4) {
    EXPECT_EQ(IpV6Utils::GetIPv6("game.example", "9000"), "game.example&&ipv4");
    std::string host;
    // Starts out as the other family, so the check below passes only if the call really writes it.
    AddressFamily family = AddressFamily::InterNetworkV6;
    IpV6Utils::GetIPType("10.1.2.3", "9000", host, family);
    EXPECT_EQ(host, "10.1.2.3");
    EXPECT_EQ(family, AddressFamily::InterNetwork);
    EXPECT_EQ(static_cast<int>(AddressFamily::InterNetworkV6), 23);
}

TEST(NetUtilsTest, ReachabilityValuesFollowThePlatform) {
    // Reachability is shared by the whole process, so the old value is put back at the end for
    // later tests.
    const auto before = engine::Application::internetReachability();
    const std::pair<engine::NetworkReachability, int> cases[] = {
        {engine::NetworkReachability::NotReachable, 0},
        {engine::NetworkReachability::ReachableViaCarrierDataNetwork, 1},
        {engine::NetworkReachability::ReachableViaLocalAreaNetwork, 2},
    };
    for (auto [reachability, value] : cases) {
        engine::Application::SetInternetReachability(reachability);
        EXPECT_EQ(NetUtils::GetCurNetReachability(), value);
    }
    engine::Application::SetInternetReachability(before);
}

TEST(NetUtilsTest, CurrentIpIsAnAddressOfThisMachine) {
    const std::string ip = NetUtils::GetCurIp();
    if (ip.empty()) GTEST_SKIP() << "no interface with an address";
    asio::error_code ec;
    // An IPv6 address can carry a zone after '%', which is cut off before parsing. Without a '%',
    // find gives npos and substr keeps the full text.
    asio::ip::make_address(ip.substr(0, ip.find('%')), ec);
    EXPECT_FALSE(ec) << ip;
}

} // namespace
} // namespace halvor
