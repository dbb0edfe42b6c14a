// The client's start-up end to end: the real executable on a simulated Android device, updating
// from the dev server's content services and running the game's Main, or starting without an update
// where its channel or the address page says so.
#include <gtest/gtest.h>

#include "common/ShellWorld.h"

namespace {

// Enough frames for the update, the two frames before the scripts, and Main.
constexpr int Frames = 150;

class StartUp : public ::testing::Test {
protected:
    void SetUp() override {
        world_ = std::make_unique<ShellWorld>(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { world_.reset(); }
    std::unique_ptr<ShellWorld> world_;
};

TEST_F(StartUp, AFreshDeviceUpdatesAndRunsMainOfTheNewVersionAndTheNextStartFetchesNothing) {
    const std::string log = world_->Run(Frames, "first.log");
    auto main = ShellWorld::MainOf(log);
    ASSERT_TRUE(main) << log;
    EXPECT_EQ(main->release, 2);
    EXPECT_EQ(main->version, 2);
    EXPECT_EQ(world_->DifferenceFromServer(), "");
    const int fetched = world_->FilesServed();
    EXPECT_EQ(fetched, 5); // Main.lua's script bundle, the tips, the news, the world map and the manifest

    const std::string again = world_->Run(Frames, "second.log");
    main = ShellWorld::MainOf(again);
    ASSERT_TRUE(main) << again;
    EXPECT_EQ(main->release, 2);
    EXPECT_EQ(world_->FilesServed(), fetched);
    EXPECT_EQ(again.find("_step_step_step_step_step : DownloadFiles"), std::string::npos);
    EXPECT_EQ(world_->DifferenceFromServer(), "");
}

// Channels that never update and a demanded application update both start the packaged content,
// without ever creating the hot-update engine.
TEST_F(StartUp, WithoutAContentUpdateThePackagedGameStarts) {
    struct Case {
        const char* name;
        int channel;
        bool forceUpdate;
        bool asksAddress;
    };
    for (Case c : {Case{"channel 30002", 30002, false, false}, Case{"application update", 3000, true, true}}) {
        SCOPED_TRACE(c.name);
        world_->FreshDevice();
        world_->UseChannel(c.channel);
        world_->server->SetForceUpdate(c.forceUpdate);
        const int before = world_->Requests();
        const std::string log = world_->Run(Frames, std::string(c.name) + ".log");
        // Channel 30002 switches the engine log off once the game starts, so Main cannot be seen there.
        auto main = ShellWorld::MainOf(log);
        if (c.channel == 3000) {
            ASSERT_TRUE(main) << log;
            EXPECT_EQ(main->release, 1);
        }
        EXPECT_NE(log.find("AppCom: 1.1.5"), std::string::npos);
        EXPECT_EQ(world_->Requests(), before);
        EXPECT_EQ(log.find("_step_step_step_step_step"), std::string::npos);
        EXPECT_EQ(log.find("GetHotfixUrl-->1") != std::string::npos, c.asksAddress);
    }
}

} // namespace
