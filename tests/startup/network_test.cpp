// The network the client's device is on, set from outside: by `--network` and by the simulated
// host's [[network]] changes on chosen frames. The update follows it: no network stops at the
// retry dialog, mobile data at the question before the download.
#include <gtest/gtest.h>

#include "common/ShellWorld.h"

namespace {

TEST(Network, TheUpdateFollowsTheNetworkGivenByFlagOrByTheHostsFrames) {
    ShellWorld world("network");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string host; // [[network]] changes of the simulated host
        const char* status;
        int filesServed;
    } cases[] = {
        {"no network", {"--network", "none"}, "", "no network", 0},
        {"mobile data", {"--network", "mobile"}, "", "waiting for consent to download over mobile data", 0},
        {"wifi, then mobile data from frame 3",
         {},
         "[[network]]\nframe = 3\nstate = \"mobile\"\n",
         "waiting for consent to download over mobile data",
         0},
        {"mobile data, then wifi from frame 2",
         {"--network", "mobile"},
         "[[network]]\nframe = 2\nstate = \"wifi\"\n",
         "installing",
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.FreshDevice();
        world.ExtendHost(c.host);
        const int served = world.FilesServed();
        std::vector<std::string> args = c.args;
        args.push_back("--progress");
        auto client = world.Spawn(150, std::string(c.name) + ".log", args);
        EXPECT_EQ(ShellWorld::Wait(client), 0);
        const std::string out = ShellWorld::Read(client.out);
        EXPECT_NE(out.find(c.status), std::string::npos) << out;
        EXPECT_EQ(world.FilesServed() - served, c.filesServed);
    }
}

} // namespace
