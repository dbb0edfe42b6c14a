/*
 * Runs the scripts' socket client against a real game server on loopback, with the application
 * shell booted around it. The fixture brings up the device, player, shell, server and client in
 * that order, and the client's callbacks fill `events` and `packets`. Callbacks arrive on the
 * frame tick, so a test has to step the player while it waits. Init comes before Connect, and is
 * needed again after the application has quit.
 */
#include <gtest/gtest.h>

#include "GameServer.h"
#include "app/AppBehaviour.h"
#include "app/startup/AppMgr.h"
#include "app/app_fixture.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "net/SocketClient.h"
#include "socket_test_support.h"

namespace halvor {
namespace {

using namespace nettest;

// The scripts' client inside a booted shell: the root behaviour's tick drives it.
class SocketClientAppTest : public apptest::Device {
protected:
    void SetUp() override {
        Device::SetUp();
        engine::Log::SetEnabled(false); // the I/O thread logs too; the fixture's line list is not shared
        // A loopback address keeps analytics requests on this machine.
        Settings::Current().analyticsHost = "http://127.0.0.1:1";
        player = std::make_unique<engine::Player>(engine::ClockKind::Manual);
        engine::SceneObject::Create("App")->AddComponent<AppBehaviour>();
        server.Start();
        client = std::make_unique<SocketClient>();
        client->OnConnected = [this](int type) { events.push_back("connected " + std::to_string(type)); };
        client->OnDisconneted = [this](int, const std::string& reason) { events.push_back("disconnected:" + reason); };
        client->OnGetMsg = [this](int, const std::shared_ptr<NetPacket>& packet) { packets.push_back(packet); };
    }
    void TearDown() override {
        // The client goes first, while the player and the lists its callbacks write to still
        // exist.
        client.reset();
        player.reset();
        Device::TearDown();
    }
    // Tests the predicate before the first frame, so a condition that already holds costs none.
    // The short sleep gives the I/O thread time between frames, and after 3 seconds the result is
    // false.
    template <class Pred> bool FramesUntil(Pred pred) {
        const auto until = std::chrono::steady_clock::now() + 3000ms;
        while (!pred()) {
            if (std::chrono::steady_clock::now() >= until) return false;
            std::this_thread::sleep_for(1ms);
            player->Step();
        }
        return true;
    }
    // For showing that something does not happen: frames run for the whole span with no early
    // exit.
    void FramesFor(std::chrono::milliseconds span) {
        const auto until = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(1ms);
            player->Step();
        }
    }

    std::unique_ptr<engine::Player> player;
    GameServer server;
    std::unique_ptr<SocketClient> client;
    std::vector<std::string> events;
    std::vector<std::shared_ptr<NetPacket>> packets;
};

TEST_F(SocketClientAppTest, TheFrameTickDeliversPacketsAsNetPackets) {
    client->Init(4);
    client->Connect("127.0.0.1", server.port());
    ASSERT_TRUE(FramesUntil([&] { return !events.empty(); }));
    // The number given to Init comes back as the callback's argument, here 4.
    EXPECT_EQ(events[0], "connected 4");
    const NetPacket hello(50, Bytes("hi"));
    client->Send(&hello);
    client->SendHeartBeat();
    ASSERT_TRUE(FramesUntil([&] { return packets.size() == 2; }));
    EXPECT_EQ(packets[0]->CmdId, 50);
    EXPECT_EQ(*packets[0]->Data, Bytes("hi"));
    // The heartbeat reply reaches the scripts too, as a data packet.
    EXPECT_EQ(packets[1]->CmdId, SocketClientBase::_CMD_HeartBeatRet);
    EXPECT_EQ(packets[1]->msgType, MsgType::DATA);
}

TEST_F(SocketClientAppTest, ApplicationQuitDisposesAndInitHooksAgain) {
    client->Init(4);
    client->Connect("127.0.0.1", server.port());
    ASSERT_TRUE(FramesUntil([&] { return !events.empty(); }));
    AppMgr::Despose();
    EXPECT_FALSE(client->IsConnected());
    // The server notices the closed connection on its own time, so its count is polled.
    EXPECT_TRUE(FramesUntil([&] { return server.ClientCount() == 0; }));
    // Off the tick: the loss this send queues is never reported.
    const NetPacket late(51, Bytes("late"));
    client->Send(&late);
    FramesFor(20ms);
    EXPECT_EQ(events, std::vector<std::string>{"connected 4"});

    client->Init(5);
    client->Connect("127.0.0.1", server.port());
    ASSERT_TRUE(FramesUntil([&] { return events.size() == 2; }));
    // Had the loss from the late send been kept, it would have taken this second place.
    EXPECT_EQ(events[1], "connected 5");
}

TEST_F(SocketClientAppTest, InitTwiceTicksOnceAndADestroyedClientLeavesNoHook) {
    client->Init(4);
    client->Init(4);
    client->Connect("127.0.0.1", server.port());
    ASSERT_TRUE(FramesUntil([&] { return !events.empty(); }));
    const NetPacket one(52, Bytes("1"));
    client->Send(&one);
    ASSERT_TRUE(FramesUntil([&] { return packets.size() == 1; }));
    client.reset();
    // A hook left behind by the destroyed client would be called during these frames, or by the
    // quit that follows.
    FramesFor(10ms);
    AppMgr::Despose();
    ASSERT_TRUE(FramesUntil([&] { return server.ClientCount() == 0; }));
}

} // namespace
} // namespace halvor
