// The download half of the hot update: the engine's own rules (addresses, progress, retries, the
// digest check, moving, saving, clean-up) with a stand-in for the download component that serves the
// published tree on the main thread and fails or corrupts attempts on request.
#include <deque>

#include "app/EventManager.h"
#include "app/Events.h"
#include "engine/scene/MainThread.h"
#include "hotfix_fixture.h"

namespace {

using halvor::ResFileInfo;

// Requests queue up here until a test ends one by hand through Complete, so the test decides the
// order of completion and the fate of each attempt.
class FakeDownloads {
public:
    struct Request {
        std::string path, uri;
        bool removeOld;
        // Shared with the engine, so its fields show the engine's later changes too, not a
        // snapshot taken at request time.
        std::shared_ptr<ResFileInfo> info;
    };

    halvor::HotfixDownloads Bind() {
        halvor::HotfixDownloads d;
        // Held weakly so that the fake does not keep the engine alive.
        d.Subscribe = [this](std::weak_ptr<Hotfixer> fix) { fix_ = std::move(fix); };
        d.Unsubscribe = [this] { unsubscribed = true; };
        d.AddDownload = [this](const std::string& path, const std::string& uri, bool removeOld,
                               std::shared_ptr<ResFileInfo> info) {
            EXPECT_TRUE(engine::MainThread::IsCurrent());
            // The full history stays in requests, while pending loses each entry as it is
            // completed.
            requests.push_back({path, uri, removeOld, info});
            pending.push_back(requests.back());
        };
        d.SetDownloadPause = [this](bool on) { paused = on; };
        return d;
    }

    // Ends the pending request at `at`: with the next scripted failure of its file, or by writing the
    // file as served (corrupted when asked) and reporting the digest of what it wrote.
    void Complete(std::size_t at, const std::string& root, const std::filesystem::path& serverDir) {
        // Copied and erased before any callback, because the engine may answer a failure with a
        // new AddDownload that changes pending.
        Request r = pending.at(at);
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(at));
        auto fix = fix_.lock();
        // A file without a script gets an empty queue here, which means that its attempts do not
        // fail.
        auto& script = failures[r.info->FileName];
        if (!script.empty()) {
            std::string message = script.front();
            script.pop_front();
            return fix->OnDownloadFailure(r.info, message);
        }
        // Cutting the root address off the URI leaves the path below the published folder, digest
        // included, so a wrongly built address finds no file and yields empty bytes.
        auto bytes = engine::ReadFileText((serverDir / r.uri.substr(root.size())).string()).value_or("");
        // The count is tested before it is lowered: with 1 the first attempt is damaged, and the
        // next sees 0 and is served intact. Flipping one bit keeps the length, so the digest is
        // what gives the damage away.
        if (corrupt.count(r.info->FileName) && corrupt[r.info->FileName]-- > 0) bytes[0] ^= 1;
        std::filesystem::create_directories(std::filesystem::path(r.path).parent_path());
        engine::WriteFileReplacing(r.path, bytes);
        // The digest is taken from the bytes as written, so a damaged file reports a digest that
        // differs from the index and the engine has to notice.
        fix->OnDownloadSuccess(r.info, halvor::EncryptUtils::HashToMD5Hex(bytes));
    }

    std::vector<Request> requests;
    std::deque<Request> pending;
    std::map<std::string, std::deque<std::string>> failures; // by file name, one message per attempt
    std::map<std::string, int> corrupt;                      // by file name, how many attempts
    bool paused = false;
    bool unsubscribed = false;

private:
    std::weak_ptr<Hotfixer> fix_;
};

// Each test starts with the check done and three downloads pending, then scripts failures or
// damage and calls Drive.
class HotfixUpdateTest : public HotfixTest {
protected:
    const Files Old = {{"asset/a.content", "aaa"}, {"asset/b.content", "bbbb"}, {"asset/gone.content", "gone"}};
    // One unchanged file, one that grows from 4 to 100 bytes, and two new ones with unusual names:
    // no extension, and a leading dot. The fetched sizes are 100 + 200 + 700 = 1000, which makes
    // the progress fractions easy to read.
    const Files New = {{"asset/a.content", "aaa"},
                       {"asset/b.content", std::string(100, 'b')},
                       {"asset/asset", std::string(200, 'm')},
                       {".hidden", std::string(700, 'h')}};

    void SetUp() override {
        HotfixTest::SetUp();
        Install(Old, 3);
        Publish(New, "4");
        auto fix = MakeFix(downloads_.Bind());
        ASSERT_EQ(Check(), "check 6 1000 3");
        fix->StartUpdate(halvor::AppConst::DataPath() + "tmp/", halvor::AppConst::DataPath(), server_->RootUrl());
        // Pending now holds asset/b.content, asset/asset and .hidden in that order; the index
        // functions given to Drive rely on it.
        ASSERT_TRUE(StepUntil([&] { return downloads_.pending.size() == 3; }));
    }

    // Completes pending downloads, choosing each time with `pick`, until the update ends or stalls.
    template <class Pick> void Drive(Pick pick) {
        while (!downloads_.pending.empty()) {
            // Both counts are taken before Complete, since the engine may react inside the call
            // and the change would otherwise be missed.
            std::size_t before = notices_.Count(), requests = downloads_.requests.size();
            downloads_.Complete(pick(downloads_.pending.size()), server_->RootUrl(), serverDir_);
            // A success shows up as a notice, a failure as a repeated request or as the pause.
            // Waiting for one of them lets the engine settle before the next choice.
            ASSERT_TRUE(StepUntil([&] {
                return notices_.Count() > before || downloads_.requests.size() > requests || downloads_.paused;
            }));
            if (downloads_.paused) return;
        }
        // Either way of completing ends the wait, so the calling test has to check which one it
        // got.
        ASSERT_TRUE(StepUntil([&] { return notices_.Has("completed 1") || notices_.Has("completed 2"); }));
    }

    std::vector<std::string> From(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& line : notices_.Lines())
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }

    FakeDownloads downloads_;
};

TEST_F(HotfixUpdateTest, AFullUpdateFetchesMovesSavesAndCleansUp) {
    // The last file first, then the first: progress follows completion, not the list.
    Drive([](std::size_t n) { return n == 3 ? 2 : 0; });
    // .hidden (700) completes first, then b (100), then asset/asset (200): 700/1000 is 0.70,
    // 800/1000 is 0.80, and then 1.00. The third field is the size of the file just finished, not
    // the running total.
    EXPECT_EQ(From("update"), (std::vector<std::string>{"update 3 0.70 700 1/3", "update 3 0.80 100 2/3",
                                                        "update 3 1.00 200 3/3", "update 5 0.00 0 0/0"}));
    // Three files to move give steps of one third between the begin and end notices.
    EXPECT_EQ(From("move"),
              (std::vector<std::string>{"move 1 0.00", "move 2 0.33", "move 2 0.67", "move 2 1.00", "move 3 1.00"}));
    EXPECT_EQ(From("completed"), (std::vector<std::string>{"completed 1"}));

    const std::string root = server_->RootUrl();
    std::vector<std::string> uris;
    for (auto& r : downloads_.requests) {
        uris.push_back(r.uri.substr(root.size()));
        // Temporary files are named by digest alone, so neither folders nor odd file names matter
        // in tmp.
        EXPECT_EQ(r.path, halvor::AppConst::DataPath() + "tmp/" + r.info->Md5 + "_tmp");
        EXPECT_FALSE(r.removeOld);
    }
    // The digest goes in front of the extension. Without an extension it is appended, and the
    // leading dot of .hidden does not count as the start of one.
    EXPECT_EQ(uris, (std::vector<std::string>{"asset/b." + Md5(New[1].second) + ".content",
                                              "asset/asset." + Md5(New[2].second), ".hidden." + Md5(New[3].second)}));
    for (auto& [name, content] : New) EXPECT_EQ(Read(Local(name)), content) << name;
    EXPECT_FALSE(std::filesystem::exists(Local("asset/gone.content")));
    EXPECT_FALSE(std::filesystem::exists(Local("tmp")));
    EXPECT_EQ(Read(halvor::AppConst::VersionFilePath()), IndexOf(New));
    EXPECT_EQ(Read(halvor::AppConst::UpdateVersionFilePath()), "4");
    // Unsubscribing may come after the completed notice, hence the wait instead of a plain check.
    EXPECT_TRUE(StepUntil([&] { return downloads_.unsubscribed; })); // on the main thread
    EXPECT_EQ(fix_->checkState(), Hotfixer::CheckState::None);
    EXPECT_EQ(fix_->updateState(), Hotfixer::UpdateState::None);
}

TEST_F(HotfixUpdateTest, FailuresAreRetriedAndA416StartsFromTheFirstByte) {
    // The 416 is the second failure, so it must affect the third request and no other.
    downloads_.failures["asset/b.content"] = {"Request timeout", "HTTP/1.1 416 Range Not Satisfiable",
                                              "Request timeout"};
    Drive([](std::size_t) { return 0; });
    std::vector<std::pair<int, bool>> attempts; // retry count, partial data removed
    // Every request must carry its own info object: if the retries shared one, all four entries
    // would show the final count of 3.
    for (auto& r : downloads_.requests)
        if (r.info->FileName == "asset/b.content") attempts.emplace_back(r.info->RetryCount, r.removeOld);
    // A time-out keeps the partial data for the next attempt. The request after the 416 asks for
    // its removal, and the one after that keeps partial data again.
    EXPECT_EQ(attempts, (std::vector<std::pair<int, bool>>{{0, false}, {1, false}, {2, true}, {3, false}}));
    std::string address = server_->RootUrl() + "asset/b." + Md5(New[1].second) + ".content";
    EXPECT_TRUE(Logged(engine::LogLevel::Info,
                       "retrydownload : " + address + ",  time : 2 , failed by : HTTP/1.1 416 Range Not Satisfiable"));
    EXPECT_EQ(Read(Local("asset/b.content")), New[1].second);
    EXPECT_EQ(Read(halvor::AppConst::UpdateVersionFilePath()), "4");
}

TEST_F(HotfixUpdateTest, TheFourthFailureOfOneFilePausesEverything) {
    int heard = 0;
    halvor::EventHandler handler([&heard](halvor::EventArg) { ++heard; });
    halvor::EventManager::Shared().AddListener(halvor::Events::DownloadFailByThreeTimes, handler);
    // Three failures of another file count only against that file.
    downloads_.failures[".hidden"] = {"x", "x", "x"};
    // Four messages use up the first attempt and all three retries.
    downloads_.failures["asset/asset"] = {"a", "b", "c", "d"};
    // A retry joins the end of pending, so taking the last entry stays with one file: .hidden
    // fails three times and then succeeds, and asset/asset fails four times. A shared failure
    // count would have paused during the first failures of asset/asset.
    Drive([](std::size_t n) { return n - 1; });
    EXPECT_TRUE(downloads_.paused);
    // The event is queued, so the handler hears nothing until the manager is pumped.
    halvor::EventManager::Shared().Update(1000);
    EXPECT_EQ(heard, 1);
    // The handler refers to a local variable and must be gone from the shared manager before the
    // test returns.
    halvor::EventManager::Shared().RemoveListener(halvor::Events::DownloadFailByThreeTimes, handler);
    EXPECT_TRUE(From("move").empty());
    EXPECT_EQ(Read(halvor::AppConst::UpdateVersionFilePath()), "3");
    EXPECT_FALSE(std::filesystem::exists(Local("asset/asset")));
}

TEST_F(HotfixUpdateTest, ACorruptedDownloadIsNeverInstalled) {
    downloads_.corrupt["asset/b.content"] = 1; // the first attempt arrives damaged, the retry is good
    downloads_.corrupt["asset/asset"] = 4;     // every attempt arrives damaged
    // Taking the front entry cycles through the files, so the good retry of b and the intact
    // .hidden are finished before asset/asset fails for the fourth time.
    Drive([](std::size_t) { return 0; });
    EXPECT_TRUE(downloads_.paused);
    EXPECT_TRUE(From("move").empty());
    EXPECT_FALSE(std::filesystem::exists(Local("asset/asset")));
    // A download that fails its digest is deleted, so no later attempt can pick up the damaged
    // bytes.
    EXPECT_FALSE(std::filesystem::exists(halvor::AppConst::DataPath() + "tmp/" + Md5(New[2].second) + "_tmp"));
    EXPECT_EQ(Read(Local("asset/b.content")), "bbbb"); // nothing moved: the batch gave up
    EXPECT_EQ(Read(halvor::AppConst::UpdateVersionFilePath()), "3");
    int retriesOfB = 0;
    // Each comparison adds 0 or 1, so this counts the first retries of b.
    for (auto& r : downloads_.requests) retriesOfB += r.info->FileName == "asset/b.content" && r.info->RetryCount == 1;
    EXPECT_EQ(retriesOfB, 1);
}

} // namespace
