// Whole updates through the framework's download component against the dev server's content tree:
// new, replaced and removed files, dropped connections, a complete partial file answered with 416,
// corrupted and missing files, and digests taken by the downloads' writers alone.
#include <sys/stat.h>

#include <atomic>
#include <condition_variable>

#include "app/EventManager.h"
#include "app/Events.h"
#include "common/LoopbackHttpServer.h"
#include "engine/io/HttpRequest.h"
#include "engine/scene/SceneObject.h"
#include "framework/DownloadComponent.h"
#include "hotfix_fixture.h"
#include "hotupdate/HotfixDownloadBinding.h"

namespace {

using halvor::OrinFramework::DownloadComponent;

// Each step of the generator yields one byte, taken from bits 16 to 23 of the new seed; unsigned
// arithmetic wraps, so overflow is defined. Equal size and seed give equal bytes, so the tests can
// rebuild content exactly.
std::string Pattern(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
    return bytes;
}

// The process's threads now.
int ThreadCount() {
    int count = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    return count;
}

// How many of the process's descriptors are open on the file at `path`.
int OpenCount(const std::string& path) {
    // Files are matched by device and inode, because stat on an entry of /proc/self/fd follows it
    // to the open file. A missing path counts as 0, and a descriptor that closes during the walk
    // is skipped.
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0) return 0;
    int count = 0;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
        struct stat open {};
        if (::stat(fd.path().c_str(), &open) == 0 && open.st_dev == file.st_dev && open.st_ino == file.st_ino) ++count;
    }
    return count;
}

// Each test starts with version 3 installed, version 4 published and a check already done, so it
// only has to set faults and run the update. The engine under test downloads through a real
// DownloadComponent.
class HotfixDevServerTest : public HotfixTest {
protected:
    const Files Old = {
        {"asset/keep.content", "keep"}, {"asset/ui_main.content", "old ui"}, {"asset/gone.content", "gone"}};
    // Compared with Old, keep is unchanged, ui_main is replaced, the next two are new and gone is
    // absent. Tests pick entries by position (New[1] is ui_main), so the order matters.
    const Files New = {{"asset/keep.content", "keep"},
                       {"asset/ui_main.content", Pattern(300 * 1024, 1)},
                       {"lua/lua_main.content", Pattern(40 * 1024, 2)},
                       {"asset/asset", Pattern(5000, 3)}};

    void SetUp() override {
        HotfixTest::SetUp();
        object_ = engine::SceneObject::Create("GameFramework");
        download_ = object_->AddComponent<DownloadComponent>();
        Install(Old, 3);
        Publish(New, "4");
        // The component must exist by now, since the engine's downloads are bound to it here.
        MakeFix(halvor::DownloadsThrough(*download_));
        // Only the three changed or new files count: 307200 + 40960 + 5000 = 353160 bytes. The
        // unchanged keep adds nothing.
        ASSERT_EQ(Check(), "check 6 " + std::to_string(300 * 1024 + 40 * 1024 + 5000) + " 3");
        halvor::EventManager::Shared().AddListener(halvor::Events::DownloadFailByThreeTimes, gaveUpHandler_);
    }
    void TearDown() override {
        // The handler captures this fixture, so it must be off the shared event manager before the
        // fixture goes away.
        halvor::EventManager::Shared().RemoveListener(halvor::Events::DownloadFailByThreeTimes, gaveUpHandler_);
        engine::SceneObject::DestroyImmediate(object_);
        engine::HttpRequest::Shutdown();
        HotfixTest::TearDown();
    }

    // Starts the update and runs frames until it completed or gave up.
    void Update() {
        fix_->StartUpdate(Tmp(), halvor::AppConst::DataPath(), server_->RootUrl());
        // Ends on either outcome, so callers check which one came. A time-out after 30 seconds
        // returns from this helper only; the test's own expectations still run.
        ASSERT_TRUE(StepUntil(
            [&] {
                halvor::EventManager::Shared().Update(1000);
                return notices_.Has("completed 1") || gaveUp_ > 0;
            },
            30));
    }
    // The trailing slash is needed, as callers append file names directly.
    static std::string Tmp() { return halvor::AppConst::DataPath() + "tmp/"; }
    void ExpectServersContent() {
        // Comparing inside EXPECT_TRUE makes a mismatch print the file's name instead of up to 300
        // KiB of bytes.
        for (auto& [name, content] : New) EXPECT_TRUE(Read(Local(name)) == content) << name;
        EXPECT_FALSE(std::filesystem::exists(Local("asset/gone.content")));
        EXPECT_FALSE(std::filesystem::exists(Tmp()));
        EXPECT_EQ(Read(halvor::AppConst::VersionFilePath()), IndexOf(New));
        EXPECT_EQ(Read(halvor::AppConst::UpdateVersionFilePath()), "4");
    }
    // A failed update must leave both the index and the version number as installed, or a later
    // check would take the device for updated.
    void ExpectOldVersion() {
        EXPECT_EQ(Read(halvor::AppConst::VersionFilePath()), IndexOf(Old));
        EXPECT_EQ(Read(halvor::AppConst::UpdateVersionFilePath()), "3");
    }
    int Retries() const {
        // rfind from position 0 matches only lines that begin with the prefix.
        return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                              [](auto& l) { return l.text.rfind("retrydownload : ", 0) == 0; }));
    }

    engine::SceneObject* object_ = nullptr;
    DownloadComponent* download_ = nullptr;
    int gaveUp_ = 0;
    // Kept as a member so that TearDown can remove the same handler that SetUp added.
    halvor::EventHandler gaveUpHandler_{[this](halvor::EventArg) { ++gaveUp_; }};
};

TEST_F(HotfixDevServerTest, AFullUpdateInstallsTheServersTree) {
    Update();
    ExpectServersContent();
    EXPECT_EQ(Retries(), 0);
    auto lines = notices_.Lines();
    // One such notice for each downloaded file; keep and gone bring none.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.rfind("move 2 ", 0) == 0; }), 3);
    EXPECT_TRUE(notices_.Has("update 5 0.00 0 0/0"));
}

TEST_F(HotfixDevServerTest, ADroppedConnectionIsRetriedFromThePartialData) {
    halvor::ContentServer::Faults faults;
    faults.files = {"ui_main"};
    faults.dropAfter = 100 * 1024;
    faults.times = 2;
    server_->SetFaults(faults);
    Update();
    ExpectServersContent();
    EXPECT_EQ(Retries(), 2);
    std::vector<std::string> ui;
    for (auto& r : server_->Requests())
        if (r.find("ui_main") != std::string::npos) ui.push_back(r);
    // The first request plus one for each of the two retries.
    EXPECT_EQ(ui.size(), 3u);
}

TEST_F(HotfixDevServerTest, AFileAnsweredWithThreeErrorPagesIsInstalledFromItsFourthAttempt) {
    halvor::ContentServer::Faults faults;
    faults.serverError = {"ui_main"};
    // Three failures are the most a file may have: the fourth attempt still counts, while a fourth
    // failure would raise the give-up event.
    faults.times = 3;
    server_->SetFaults(faults);
    Update();
    EXPECT_EQ(gaveUp_, 0);
    ExpectServersContent();
    EXPECT_EQ(Retries(), 3);
}

TEST_F(HotfixDevServerTest, AFileLongerThanItsIndexSaysFailsEachAttemptAtOnce) {
    // Written by the test and read on the server's threads, hence atomic. It is declared before
    // the server, whose answers refer to it.
    std::atomic<bool> over{false};
    halvortest::LoopbackHttpServer endless;
    // The published tree, but ui_main's answer never ends.
    endless.server().Get("/(.+)", [&](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        if (name.find("ui_main") == std::string::npos) {
            res.set_content(Read((serverDir_ / name).string()), "application/octet-stream");
            return;
        }
        // A chunked answer carries no total length, so the excess can only be noticed from the
        // bytes as they arrive.
        res.set_chunked_content_provider("application/octet-stream", [&](std::size_t, httplib::DataSink& sink) {
            return !over && sink.write(std::string(4096, 'e').data(), 4096);
        });
    });
    endless.Start();
    // The check in SetUp used the fixture's own server; only the content files are fetched from
    // this one.
    fix_->StartUpdate(Tmp(), halvor::AppConst::DataPath(), endless.Url("/"));
    ASSERT_TRUE(StepUntil(
        [&] {
            halvor::EventManager::Shared().Update(1000);
            return gaveUp_ > 0;
        },
        30));
    // Makes the provider return false, which ends any answer still being sent before the server is
    // destroyed.
    over = true;
    EXPECT_EQ(Retries(), 3);
    EXPECT_TRUE(std::any_of(lines_.begin(), lines_.end(), [](auto& l) {
        return l.text.find(std::string("failed by : ") + halvor::OrinFramework::DownloadAgent::TooLongMessage) !=
               std::string::npos;
    }));
    EXPECT_FALSE(std::filesystem::exists(Tmp() + Md5(New[1].second) + "_tmp.download"));
    ExpectOldVersion();
}

TEST_F(HotfixDevServerTest, ACompletePartialFileAnswered416IsFetchedAgainFromTheFirstByte) {
    // A previous run had all of the file's bytes but stopped before renaming it.
    const std::string md5 = Md5(New[3].second);
    // The partial file holds all 5000 bytes, so a resume asks for a range starting at byte 5000,
    // just past the end.
    Write(Tmp() + md5 + "_tmp.download", New[3].second);
    Update();
    ExpectServersContent();
    EXPECT_TRUE(std::any_of(lines_.begin(), lines_.end(), [](auto& l) {
        return l.text.find("failed by : HTTP/1.1 416 Range Not Satisfiable") != std::string::npos;
    }));
}

TEST_F(HotfixDevServerTest, ACorruptedFileIsNeverInstalledAndTheFourthFailureGivesUp) {
    halvor::ContentServer::Faults faults;
    faults.corrupt = {"lua_main"};
    server_->SetFaults(faults);
    Update();
    EXPECT_EQ(gaveUp_, 1);
    EXPECT_TRUE(download_->Paused());
    EXPECT_EQ(Retries(), 3);
    // Old has no lua_main, so a file here could only come from this update.
    EXPECT_FALSE(std::filesystem::exists(Local("lua/lua_main.content")));
    EXPECT_FALSE(std::filesystem::exists(Tmp() + Md5(New[2].second) + "_tmp"));
    ExpectOldVersion();
}

TEST_F(HotfixDevServerTest, AMissingFileIsTriedFourTimes) {
    halvor::ContentServer::Faults faults;
    faults.notFound = {"asset/asset."};
    server_->SetFaults(faults);
    Update();
    EXPECT_EQ(gaveUp_, 1);
    // Attempt number and status must stand in the same line, so a 404 logged for an earlier
    // attempt is not enough.
    EXPECT_TRUE(std::any_of(lines_.begin(), lines_.end(), [](auto& l) {
        return l.text.find(",  time : 3 , failed by : HTTP/1.1 404 Not Found") != std::string::npos;
    }));
    ExpectOldVersion();
}

TEST_F(HotfixDevServerTest, DigestsAreTakenByTheDownloadsWritersAloneAlsoForAResumedFile) {
    // ui_main resumes from its first 100 KiB; the other two start from nothing.
    const std::string& ui = New[1].second;
    Write(Tmp() + Md5(ui) + "_tmp.download", ui.substr(0, 100 * 1024));
    // The content files come from a server of ours that sends the first 4 KiB of each answer and holds
    // the rest until the test lets go, so all three downloads are under way at once.
    struct Hold {
        // Guards all the fields below, which the server's threads and the test share.
        std::mutex mutex;
        std::condition_variable changed;
        int held = 0;
        bool released = false;
        std::vector<std::string> ranges;
        // May be called twice: the test calls it once, and LetGo calls it again at the end.
        void Release() {
            std::lock_guard lock(mutex);
            released = true;
            changed.notify_all();
        }
    } hold;
    halvortest::LoopbackHttpServer holding;
    // Registered before the catch-all pattern, which would match /ping too.
    holding.server().Get("/ping",
                         [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    holding.server().Get(R"(/(.+))", [&](const httplib::Request& req, httplib::Response& res) {
        // Shared ownership keeps the content, and the call counter below, alive after this handler
        // returns, when the provider runs.
        auto body = std::make_shared<std::string>(Read((serverDir_ / req.matches[1].str()).string()));
        {
            std::lock_guard lock(hold.mutex);
            hold.ranges.push_back(req.get_header_value("Range"));
        }
        auto calls = std::make_shared<int>(0);
        res.set_content_provider(body->size(), "application/octet-stream",
                                 [&hold, body, calls](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                     // The first call sends 4096 bytes and the second waits. Even
                                     // the smallest file gets here: 5000 - 4096 leaves 904 bytes.
                                     // The wait gives up the mutex, so other answers can be held
                                     // as well, and its 20 seconds outlast the test's 10-second
                                     // wait for all three.
                                     if (++*calls == 2) {
                                         std::unique_lock lock(hold.mutex);
                                         ++hold.held;
                                         hold.changed.notify_all();
                                         hold.changed.wait_for(lock, std::chrono::seconds(20),
                                                               [&] { return hold.released; });
                                     }
                                     const std::size_t n = std::min<std::size_t>(*calls == 1 ? 4096 : 65536, length);
                                     return sink.write(body->data() + offset, n);
                                 });
    });
    holding.Start();
    // Declared after the server, so it is destroyed first and frees the waiting answers before the
    // server goes down.
    struct LetGo {
        Hold& hold;
        ~LetGo() { hold.Release(); } // also when an assertion ends the test early
    } letGo{hold};
    // Every thread the update needs is running: the step jobs' pool, the transport's worker, the servers'.
    ASSERT_TRUE(httplib::Client(holding.Base()).Get("/ping"));
    const int threads = ThreadCount();

    download_->SetFlushSize(16 * 1024); // the bytes go out in several background writes
    fix_->StartUpdate(Tmp(), halvor::AppConst::DataPath(), holding.Url("/"));
    ASSERT_TRUE(StepUntil([&] {
        std::lock_guard lock(hold.mutex);
        return hold.held == 3;
    }));
    // Nobody but a file's writer has it open, and no thread came with the files.
    for (int i = 1; i < 4; ++i) EXPECT_EQ(OpenCount(Tmp() + Md5(New[i].second) + "_tmp.download"), 1) << New[i].first;
    EXPECT_LE(ThreadCount(), threads);

    hold.Release();
    ASSERT_TRUE(StepUntil(
        [&] {
            halvor::EventManager::Shared().Update(1000);
            return notices_.Has("completed 1") || gaveUp_ > 0;
        },
        30));
    ExpectServersContent();
    EXPECT_EQ(Retries(), 0); // the resumed file's digest covered the bytes it already had
    std::lock_guard lock(hold.mutex);
    // 102400 is 100 * 1024, the first byte the partial file lacks.
    EXPECT_NE(std::find(hold.ranges.begin(), hold.ranges.end(), "bytes=102400-"), hold.ranges.end());
}

TEST_F(HotfixDevServerTest, AnEngineDroppedBeforeItsUpdateLeavesTheComponentToOthers) {
    EXPECT_EQ(download_->DownloadSuccess().Count(), 1u);
    fix_.reset();
    // The handlers may go some frames after the engine is released, so frames are stepped until
    // both events are empty.
    EXPECT_TRUE(StepUntil(
        [&] { return download_->DownloadSuccess().Count() == 0 && download_->DownloadFailure().Count() == 0; }));
    bool fetched = false;
    download_->DownloadSuccess().Add(DownloadComponent::Event<halvor::OrinFramework::DownloadSuccessEventArgs>::Handler(
        [&fetched](DownloadComponent*, const auto&) { fetched = true; }));
    // The component must still serve a download that has nothing to do with the engine.
    download_->AddDownload(Tmp() + "other", server_->RootUrl() + "version.txt", false, std::string("not the engine's"));
    EXPECT_TRUE(StepUntil([&] { return fetched; }));
}

} // namespace
