// The client on a persistent folder that is full: before the start, and filling up while it runs.
// It goes on in both cases (the preference store keeps its values in memory and says so once), and
// the next run with space is the one whole version again. The folder is a small tmpfs, so the test
// needs the right to mount and is skipped without it.
#include <gtest/gtest.h>

#include "common/ShellWorld.h"
#include "common/SmallDisk.h"
#include "engine/io/Preferences.h"

namespace {

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(FullStorage, AFullPersistentFolderStopsNothingAndTheNextRunWithSpaceConverges) {
    ShellWorld world("full-storage");
    SmallDisk disk(world.Data(), "16m");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.why();

    // Full before the start: no update (the version files cannot be written), but the shell runs.
    disk.Fill();
    auto client = world.Spawn(150, "full.log");
    int code = ShellWorld::Wait(client, std::chrono::seconds(60));
    std::string log = ShellWorld::Read(client.log);
    EXPECT_EQ(code, 0) << log;
    EXPECT_EQ(Count(log, "preferences: "), 1) << log;
    disk.Free();

    // Full from the moment the game's Main runs: the delayed save of the start-up step fails.
    client = world.Spawn(600, "filling.log");
    const auto until = ShellWorld::Clock::now() + std::chrono::seconds(60);
    while (!ShellWorld::MainOf(ShellWorld::Read(client.log)) && ShellWorld::Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    disk.Fill();
    code = ShellWorld::Wait(client, std::chrono::seconds(60));
    log = ShellWorld::Read(client.log);
    ASSERT_TRUE(ShellWorld::MainOf(log)) << log;
    EXPECT_EQ(code, 0) << log;
    EXPECT_EQ(Count(log, "preferences: "), 1) << log;
    disk.Free();

    // With space again the device ends up with the server's version and a start-up step saved (which
    // one depends on the order in which the step reports are confirmed).
    log = world.Run(300, "space.log");
    auto main = ShellWorld::MainOf(log);
    ASSERT_TRUE(main) << log;
    EXPECT_EQ(main->release, 2);
    EXPECT_EQ(world.DifferenceFromServer(), "");
    engine::Preferences::Open((world.Data() / "preferences.db").string());
    EXPECT_GE(engine::Preferences::GetInt("APP_STEP"), 2);
    engine::Preferences::Close();
}

} // namespace
