// The update's progress line on a terminal follows the update's application events.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/EventData.h"
#include "app/EventManager.h"
#include "app/Events.h"
#include "main/UpdateTerminal.h"

namespace {

using halvor::Events;

TEST(UpdateTerminal, TheLineFollowsTheUpdatesEvents) {
    // The terminal hears of events through the shared manager, so the reset has to come before the
    // terminal is built. The second reset, at the end, keeps listeners from this test out of later
    // ones.
    halvor::EventManager::ResetShared();
    std::FILE* sink = std::tmpfile();
    halvor::UpdateTerminal terminal(sink);
    auto& events = halvor::EventManager::Shared();
    auto text = [&](const std::string& t) {
        events.TriggerEvent(std::make_shared<halvor::MsgEvent>(t, Events::ShowUpdateText));
    };
    auto progress = [&](int cur, int total, std::uint32_t id) {
        events.TriggerEvent(std::make_shared<halvor::ProgressEvent>(cur, total, id));
    };
    // The bar is 30 cells wide, so a progress of zero is 30 dashes.
    const std::string empty(30, '-');
    events.TriggerEvent(std::make_shared<halvor::SimpleEventData>(Events::UpdateStart));
    EXPECT_EQ(terminal.Line(), "update [" + empty + "]   0.0%  checking for updates");
    text("正在下载更新文件(2.86M)");
    // 2 of 5 is 40 percent, which fills 0.4 * 30 = 12 cells. The size comes from the text sent
    // just before, whose "2.86M" is shown as "2.86MB".
    progress(2, 5, Events::ShowDownloadProgress);
    EXPECT_EQ(terminal.Line(), "update [" + std::string(12, '#') + std::string(18, '-') +
                                   "]  40.0%  files 2/5  of 2.86MB  0.0 KB/s  downloading");
    // The last progress may be skipped as stale: the text saying every file is in completes the count.
    text("更新即将完成,请稍候...");
    // 5000 of 10000 fills 15 of the 30 cells. Only the bar restarts for the move phase: the file
    // count and the size from the download stay on the line.
    progress(5000, 10000, Events::ShowMoveProgress);
    EXPECT_EQ(terminal.Line(), "update [" + std::string(15, '#') + std::string(15, '-') +
                                   "]  50.0%  files 5/5  of 2.86MB  0.0 KB/s  installing");
    events.TriggerEvent(std::make_shared<halvor::SimpleEventData>(Events::HotfixCheckFail));
    EXPECT_NE(terminal.Line().find("the update check failed"), std::string::npos);
    std::fclose(sink);
    halvor::EventManager::ResetShared();
}

} // namespace
