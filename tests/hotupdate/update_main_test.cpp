// The update driver on the manual clock against the dev server's content services on loopback: the
// whole phase as the screen sees it (the application events it queues), the answers the screen gives
// back, the version files it prepares, and the rules of its per-frame queue of engine notices.
#include "app/AppBehaviour.h"
#include "app/EventManager.h"
#include "app/Events.h"
#include "engine/platform/Application.h"
#include "engine/io/HttpRequest.h"
#include "engine/scene/SceneObject.h"
#include "framework/FrameworkObject.h"
#include "hotfix_fixture.h"
#include "hotupdate/HotfixEventQueue.h"
#include "hotupdate/HotfixHelper.h"
#include "hotupdate/index/ResourceFileMgr.h"
#include "hotupdate/UpdateMain.h"
#include "sdk/SDKInterfacePC.h"
#include "sdk/SDKWrapper.h"

namespace {

using halvor::Events;
using halvor::UpdateMain;
using Reach = engine::NetworkReachability;

// Replaces the channel number alone; everything else behaves as in the PC implementation.
class ChannelSdk : public halvor::SDK::SDKInterfacePC {
public:
    explicit ChannelSdk(int channel) : channel_(channel) {}
    int GetChannel() override { return channel_; }

private:
    int channel_;
};

// Every event the driver raises for the screen, as one line each.
class ScreenEvents {
public:
    ScreenEvents() {
        const std::pair<std::uint32_t, const char*> ids[] = {
            {Events::DickFull, "DickFull"},
            {Events::NetNotConnect, "NetNotConnect"},
            {Events::UpdateStart, "UpdateStart"},
            {Events::GetHotfixUrlFail, "GetHotfixUrlFail"},
            {Events::HotfixCheckFail, "HotfixCheckFail"},
            {Events::NotInWifi, "NotInWifi"},
            {Events::ShowUpdateText, "ShowUpdateText"},
            {Events::ShowDownloadProgress, "ShowDownloadProgress"},
            {Events::ShowMoveProgress, "ShowMoveProgress"},
            {Events::UpdateFail, "UpdateFail"},
            {Events::UpdateSuccess, "UpdateSuccess"},
            {Events::StartApp, "StartApp"},
            {Events::DownloadFailByThreeTimes, "DownloadFailByThreeTimes"}};
        // Handlers are kept together with their ids for as long as this object lives. They write
        // into lines through this, so no event may be pumped once the object is gone.
        for (auto [id, name] : ids) {
            std::string label = name;
            handlers_.emplace_back(id, halvor::EventHandler([this, label](halvor::EventArg e) {
                                       std::string line = label;
                                       // Text events add their message and progress events add
                                       // current/total, as in "ShowMoveProgress 3333/10000". Other
                                       // events leave the bare label.
                                       if (auto* msg = dynamic_cast<halvor::MsgEvent*>(e.get()))
                                           line += " " + msg->Msg();
                                       if (auto* p = dynamic_cast<halvor::ProgressEvent*>(e.get()))
                                           line +=
                                               " " + std::to_string(p->CurCnt()) + "/" + std::to_string(p->TotalCnt());
                                       lines.push_back(line);
                                   }));
            halvor::EventManager::Shared().AddListener(id, handlers_.back().second);
        }
    }
    bool Has(const std::string& prefix) const { return Count(prefix) > 0; }
    // Matches the start of a line, so a bare label finds its event whatever text follows.
    int Count(const std::string& prefix) const {
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](auto& l) { return l.rfind(prefix, 0) == 0; }));
    }
    std::vector<std::string> lines;

private:
    std::vector<std::pair<std::uint32_t, halvor::EventHandler>> handlers_;
};

class UpdateMainTest : public HotfixTest {
protected:
    const Files V1 = {{"asset/keep.content", "keep"}, {"asset/ui.content", "old ui"}, {"asset/gone.content", "gone"}};
    // Moving from V1 fetches ui (70000 bytes) and lua_main (7 bytes), 70007 bytes in all. Divided
    // by 1048576 that is 0.067, shown to the user as 0.07M.
    const Files V2 = {{"asset/keep.content", "keep"},
                      {"asset/ui.content", std::string(70000, 'u')},
                      {"lua/lua_main.content", "main v2"}};

    void SetUp() override {
        HotfixTest::SetUp();
        // RootUrl ends in a slash, which the game server setting must not have.
        halvor::Settings::Current().gameServerUrl = server_->RootUrl().substr(0, server_->RootUrl().size() - 1);
        // AppConst is reset after the setting changes so that addresses are built from the new
        // one; tests that change it later do the same.
        halvor::AppConst::ResetForTests();
        UseChannel(1027);
        engine::Application::SetInternetReachability(Reach::ReachableViaLocalAreaNetwork);
        // A fresh manager drops listeners and queued events of the previous test. It has to come
        // before ScreenEvents subscribes, or its handlers would sit on the discarded manager.
        halvor::EventManager::ResetShared();
        // These are static and would carry one test's looked-up address and forced-update flag
        // into the next.
        halvor::HotfixHelper::HotFixUrl.clear();
        halvor::HotfixHelper::ForceUpdate = false;
        // The package carries version 1; the server publishes version 2.
        for (auto& [name, content] : V1) Write(Package(name), content);
        Write(Package("files.txt"), IndexOf(V1));
        Write(Package("version.txt"), "1");
        Publish(V2, "2");
        root_object_ = engine::SceneObject::Create("AppRoot");
        root_object_->AddComponent<halvor::AppBehaviour>(halvor::AppBehaviour::Mode::ScriptRun);
        framework_ = halvor::OrinFramework::CreateFrameworkObject();
        // Loads the packaged list, as nothing has been downloaded to the local root yet.
        halvor::ResourceFileMgr::Init();
        events_ = std::make_unique<ScreenEvents>();
    }
    void TearDown() override {
        // The driver goes first, while the framework and the objects it works with still exist.
        UpdateMain::Destroy();
        // Hooks refer to variables of the finished test and must not stay behind.
        UpdateMain::SetHooks({});
        engine::SceneObject::DestroyImmediate(framework_);
        engine::SceneObject::DestroyImmediate(root_object_);
        engine::HttpRequest::Shutdown();
        // Nothing pumps events between this line and the reset of the manager, so no handler runs
        // on the destroyed recorder.
        events_.reset();
        halvor::EventManager::ResetShared();
        halvor::SDK::SDKWrapper::ResetForTests();
        engine::Application::SetInternetReachability(Reach::ReachableViaLocalAreaNetwork);
        HotfixTest::TearDown();
    }
    // Can be called again within a test; the new interface replaces the previous one.
    void UseChannel(int channel) { halvor::SDK::SDKWrapper::ResetForTests(std::make_unique<ChannelSdk>(channel)); }

    // One frame with the event queue pumped, as the application manager does during the update.
    void Frame() {
        // Step comes first, so events queued during a frame reach the recorder in that same frame.
        player_->Step(0.016);
        halvor::EventManager::Shared().Update(0);
    }
    // The pump sits inside the condition, so every step is followed by a dispatch and then by the
    // check.
    template <class F> bool FramesUntil(F done, int seconds = 10) {
        return StepUntil(
            [&] {
                halvor::EventManager::Shared().Update(0);
                return done();
            },
            seconds);
    }
    // On a time-out the events seen so far are reported as failures, which shows how far the
    // update got.
    bool Until(const std::string& prefix, int seconds = 10) {
        bool ok = FramesUntil([&] { return events_->Has(prefix); }, seconds);
        if (!ok)
            for (auto& l : events_->lines) ADD_FAILURE() << "event: " << l;
        return ok;
    }
    static void Answer(std::uint32_t id) {
        halvor::EventManager::Shared().TriggerEvent(std::make_shared<halvor::SimpleEventData>(id));
    }
    // What the next start reads: every file of the index, from the local root or the package.
    void ExpectVersion(const Files& files, const std::string& version) {
        // Loading the list again drops what this run held in memory, so the checks see the files
        // on disk as a new start would.
        halvor::ResourceFileMgr::Init();
        for (auto& [name, content] : files)
            EXPECT_EQ(halvor::ResourceFileMgr::ReadAllText(name).value_or("<missing>"), content) << name;
        EXPECT_EQ(Read(halvor::AppConst::UpdateVersionFilePath()), version);
        EXPECT_EQ(Read(halvor::AppConst::VersionFilePath()), IndexOf(files));
    }

    engine::SceneObject* root_object_ = nullptr;
    engine::SceneObject* framework_ = nullptr;
    std::unique_ptr<ScreenEvents> events_;
};

TEST_F(UpdateMainTest, AFreshDeviceUpdatesToTheServersVersionAndASecondStartFetchesNothing) {
    int screens = 0;
    // The first hook makes the screen and the driver takes what it returns; counting the calls
    // shows whether a screen was opened.
    UpdateMain::SetHooks({[&] {
                              ++screens;
                              return std::make_shared<int>(0);
                          },
                          {}});
    UpdateMain::Start();
    ASSERT_TRUE(Until("StartApp", 20));
    EXPECT_EQ(screens, 1);
    ExpectVersion(V2, "2");
    // V2 no longer lists this file, so it must not remain in the local root.
    EXPECT_FALSE(std::filesystem::exists(Local("asset/gone.content")));
    EXPECT_FALSE(std::filesystem::exists(Local("tmp/")));
    // A file that the package never had is loaded from the local root straight after the update,
    // without a new start.
    EXPECT_EQ(halvor::ResourceFileMgr::GetFileInfo("lua/lua_main.content")->LoadPath, Local("lua/lua_main.content"));
    auto& l = events_->lines;
    ASSERT_GE(l.size(), 5u);
    EXPECT_EQ(l.front(), "UpdateStart");
    EXPECT_TRUE(events_->Has("ShowUpdateText 正在下载更新文件(0.07M)"));
    EXPECT_TRUE(events_->Has("ShowUpdateText 更新即将完成,请稍候..."));
    EXPECT_TRUE(events_->Has("ShowMoveProgress 10000/10000"));
    // Success is announced directly before the application starts, with nothing in between.
    EXPECT_EQ(l[l.size() - 2], "UpdateSuccess");

    // The second start runs on the files left by the first, with the driver and the recorded lines
    // cleared.
    UpdateMain::Destroy();
    events_->lines.clear();
    const auto served = server_->Requests().size();
    UpdateMain::Start();
    ASSERT_TRUE(Until("StartApp"));
    // With equal versions there is no download text and no progress between start and success.
    EXPECT_EQ(events_->lines, (std::vector<std::string>{"UpdateStart", "UpdateSuccess", "StartApp"}));
    EXPECT_EQ(server_->Requests().size(), served + 1); // the version only: it is the local one
    EXPECT_EQ(screens, 2);
}

TEST_F(UpdateMainTest, ChannelsThatNeverUpdateStartAtOnceWithoutAScreen) {
    // Start must finish the phase by itself for these channels, without creating a driver.
    for (int channel : {30002, 30003}) {
        UseChannel(channel);
        int screens = 0;
        UpdateMain::SetHooks({[&] {
                                  ++screens;
                                  return std::make_shared<int>(0);
                              },
                              {}});
        events_->lines.clear();
        UpdateMain::Start();
        EXPECT_EQ(UpdateMain::Instance(), nullptr);
        EXPECT_TRUE(events_->lines.empty()); // queued, dispatched by the next frame's pump
        Frame();
        // The single event also proves that UpdateStart was not raised.
        EXPECT_EQ(events_->lines, std::vector<std::string>{"StartApp"});
        EXPECT_EQ(screens, 0);
    }
    EXPECT_TRUE(server_->Requests().empty());
}

// Local and packaged versions: an application that carries newer content than the last download
// wipes the local content root before anything else; otherwise the local content stays.
TEST_F(UpdateMainTest, OutdatedLocalContentIsWipedAndTheVersionFilesComeFromThePackage) {
    // The rule is strict: 120 against 125 wipes the local root, while a newer or an equal local
    // version keeps it.
    struct Case {
        int local, packaged;
        bool wiped;
    };
    for (Case c : {Case{120, 125, true}, Case{125, 120, false}, Case{125, 125, false}}) {
        SCOPED_TRACE(std::to_string(c.local) + " vs " + std::to_string(c.packaged));
        std::filesystem::remove_all(halvor::AppConst::DataPath());
        Write(Local("asset/stale.content"), "stale");
        Write(halvor::AppConst::UpdateVersionFilePath(), std::to_string(c.local));
        Write(Package("version.txt"), std::to_string(c.packaged));
        // Without a network the driver stops right after preparing the version files, so they can
        // be read before an update changes them.
        engine::Application::SetInternetReachability(Reach::NotReachable);
        events_->lines.clear();
        UpdateMain::Start();
        ASSERT_TRUE(Until("NetNotConnect"));
        EXPECT_EQ(std::filesystem::exists(Local("asset/stale.content")), !c.wiped);
        // After a wipe the version comes from the package (125); otherwise the local one is left
        // alone.
        EXPECT_EQ(Read(halvor::AppConst::UpdateVersionFilePath()), std::to_string(c.wiped ? c.packaged : c.local));
        // No case writes a local index, so it is copied from the package even when the local
        // content is kept.
        EXPECT_EQ(Read(halvor::AppConst::VersionFilePath()), IndexOf(V1));
        UpdateMain::Destroy();
    }
}

TEST_F(UpdateMainTest, VersionFilesThatCannotBeMadeReportAFullDisk) {
    // Without the packaged index the local copy cannot be made, and the driver reports that with
    // its full-disk event.
    std::filesystem::remove(Package("files.txt"));
    UpdateMain::Start();
    // The second frame shows that the event is not repeated and that no update starts after it.
    Frame();
    Frame();
    EXPECT_EQ(events_->lines, std::vector<std::string>{"DickFull"});
    // Nothing listens for the screen's answers.
    EXPECT_FALSE(
        halvor::EventManager::Shared().TriggerEvent(std::make_shared<halvor::SimpleEventData>(Events::RetryUpdate)));
}

TEST_F(UpdateMainTest, AForcedApplicationUpdateFinishesWithoutTheContentServer) {
    // The flag comes with the answer to the address lookup, before a version check could begin.
    server_->SetForceUpdate(true);
    UpdateMain::Start();
    ASSERT_TRUE(Until("StartApp"));
    EXPECT_EQ(events_->lines, (std::vector<std::string>{"UpdateStart", "UpdateSuccess", "StartApp"}));
    // The driver exists but never made a download engine, as there was nothing to check.
    EXPECT_EQ(UpdateMain::Instance()->Fix(), nullptr);
    // Stays empty although this same server answered the address lookup, so the list holds content
    // requests alone.
    EXPECT_TRUE(server_->Requests().empty());
    UpdateMain::Destroy();
    EXPECT_EQ(UpdateMain::Instance(), nullptr);
}

TEST_F(UpdateMainTest, WithoutNetworkTheRetryAfterTheNetworkReturnsSucceeds) {
    engine::Application::SetInternetReachability(Reach::NotReachable);
    UpdateMain::Start();
    ASSERT_TRUE(Until("NetNotConnect"));
    // The first retry comes while the network is still down and must end in a second notice, not
    // in silence or a stuck driver.
    Answer(Events::RetryUpdate);
    ASSERT_TRUE(FramesUntil([&] { return events_->Count("NetNotConnect") == 2; }));
    // The driver does not watch for the network by itself here; it takes the next answer from the
    // screen to go on.
    engine::Application::SetInternetReachability(Reach::ReachableViaLocalAreaNetwork);
    Answer(Events::RetryUpdate);
    ASSERT_TRUE(Until("StartApp", 20));
    ExpectVersion(V2, "2");
}

TEST_F(UpdateMainTest, OnMobileDataTheUserIsAskedAndASecondConsentStartsNothingNew) {
    engine::Application::SetInternetReachability(Reach::ReachableViaCarrierDataNetwork);
    UpdateMain::Start();
    ASSERT_TRUE(Until("NotInWifi"));
    EXPECT_TRUE(
        events_->Has("NotInWifi 更新文件总大小<color=#FF0000FF>0.07</color>M,\n当前没有连接WIFI,确定继续更新吗?"));
    // No download text may appear before the user has agreed.
    EXPECT_FALSE(events_->Has("ShowUpdateText"));
    // Sent twice without a frame in between, like a double tap. The single download text counted
    // below shows that the second one is ignored.
    Answer(Events::UpdateWithoutWifi);
    Answer(Events::UpdateWithoutWifi);
    ASSERT_TRUE(Until("StartApp", 20));
    EXPECT_EQ(events_->Count("ShowUpdateText 正在下载更新文件"), 1);
    ExpectVersion(V2, "2");
}

TEST_F(UpdateMainTest, AnUpdatePastTwoGibibytesIsAnnouncedWithItsSize) {
    // Two files of 1.2 GB: only the index names them, nothing is downloaded before the texts.
    PublishTexts("2", IndexOf({{"asset/keep.content", "keep"}}) + "asset/big1.content|" + Md5("big1") +
                          "|1200000000\nasset/big2.content|" + Md5("big2") + "|1200000000\n");
    engine::Application::SetInternetReachability(Reach::ReachableViaCarrierDataNetwork);
    UpdateMain::Start();
    ASSERT_TRUE(Until("NotInWifi"));
    EXPECT_TRUE(
        events_->Has("NotInWifi 更新文件总大小<color=#FF0000FF>2288.82</color>M,\n当前没有连接WIFI,确定继续更新吗?"));
    Answer(Events::UpdateWithoutWifi);
    // The test ends at the text; the two big files do not exist on the server.
    ASSERT_TRUE(Until("ShowUpdateText"));
    EXPECT_TRUE(events_->Has("ShowUpdateText 正在下载更新文件(2288.82M)"));
}

TEST_F(UpdateMainTest, AFailedAddressRequestIsAskedAgainOnTheScreensAnswer) {
    halvor::Settings::Current().gameServerUrl = "http://127.0.0.1:1"; // nothing listens there
    halvor::AppConst::ResetForTests();
    UpdateMain::Start();
    ASSERT_TRUE(Until("GetHotfixUrlFail"));
    // The address is corrected before the answer is sent, so the repeated lookup must read the
    // setting anew and not reuse the failed address.
    halvor::Settings::Current().gameServerUrl = server_->RootUrl().substr(0, server_->RootUrl().size() - 1);
    halvor::AppConst::ResetForTests();
    Answer(Events::ReGetHotfixUrl);
    ASSERT_TRUE(Until("StartApp", 20));
    ExpectVersion(V2, "2");
}

// A test channel reads the version and index from its own address, the files from the looked-up one.
TEST_F(UpdateMainTest, TestChannelsCheckAgainstTheirOwnContentAddress) {
    // Serves the same folder as the main server, so the request lists alone tell which address was
    // used.
    auto other =
        std::make_unique<halvor::ContentServer>(halvor::ContentServer::Options{serverDir_.string(), "", false, {}});
    other->Start();
    halvor::Settings::Current().testContentUrls[50000] = other->RootUrl();
    UseChannel(50000);
    UpdateMain::Start();
    ASSERT_TRUE(Until("StartApp", 20));
    ExpectVersion(V2, "2");
    // One request for the version and one for the index, each with a query string behind the name.
    EXPECT_EQ(other->Requests().size(), 2u);
    for (auto& r : other->Requests())
        EXPECT_TRUE(r.rfind("/version.txt?", 0) == 0 || r.rfind("/files.txt?", 0) == 0) << r;
    // The main server delivers the content files but is not asked for the index.
    for (auto& r : server_->Requests()) EXPECT_EQ(r.find("files.txt"), std::string::npos) << r;
}

// A move that fails leaves the old version; the retry checks again and downloads once more.
TEST_F(UpdateMainTest, ARetryAfterAFailedMoveChecksAndDownloadsAgain) {
    // Equal to the packaged version, so the local root is not wiped and the obstacle made below
    // survives the start.
    Write(halvor::AppConst::UpdateVersionFilePath(), "1");
    // A directory with something in it stands where ui.content has to go, so the download succeeds
    // and the move over it fails.
    std::filesystem::create_directories(Local("asset/ui.content/blocker"));
    UpdateMain::Start();
    ASSERT_TRUE(Until("UpdateFail", 20));
    // The version is not raised by a failed move, which is what makes the retry find an update to
    // do.
    EXPECT_EQ(Read(halvor::AppConst::UpdateVersionFilePath()), "1");
    std::filesystem::remove_all(Local("asset/ui.content"));
    Answer(Events::RetryUpdate);
    ASSERT_TRUE(Until("StartApp", 20));
    // Two announcements show that the retry went through the whole download again.
    EXPECT_EQ(events_->Count("ShowUpdateText 正在下载更新文件"), 2);
    ExpectVersion(V2, "2");
}

// The hostile server: every fault ends in its dialog, and nothing that does not match its digest
// is ever installed.
TEST_F(UpdateMainTest, AHostileServerGetsTheRightDialogAndInstallsNothingWrong) {
    using Faults = halvor::ContentServer::Faults;
    // Pairs one server fault with the event that has to end the run: faults in content files use
    // up the retries, and faults in the version or the index fail the check.
    struct Case {
        const char* name;
        Faults faults;
        const char* dialog;
    };
    Faults truncated;
    // The names are fragments: "ui" is enough to hit the served file, whose full name contains a
    // digest.
    truncated.files = {"ui"};
    truncated.dropAfter = 1000; // every time: the file never completes
    Faults corrupt;
    corrupt.corrupt = {"ui"};
    Faults missing;
    missing.notFound = {"lua_main"};
    Faults broken;
    broken.serverError = {"version.txt"};
    Faults stalled;
    stalled.files = {"version.txt"};
    stalled.slowMillis = 8500; // beyond the fetch's time-outs (3 s for the answer, 5 s more to read it)
    Faults reset;
    reset.files = {"files.txt"};
    // Ten bytes are fewer than the first line of the index, so the list arrives cut short.
    reset.dropAfter = 10;
    const Case cases[] = {{"truncated", truncated, "DownloadFailByThreeTimes"},
                          {"corrupt", corrupt, "DownloadFailByThreeTimes"},
                          {"404", missing, "DownloadFailByThreeTimes"},
                          {"500", broken, "HotfixCheckFail"},
                          {"stall", stalled, "HotfixCheckFail"},
                          {"reset", reset, "HotfixCheckFail"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts as a fresh device, so files from the case before cannot hide a failure.
        std::filesystem::remove_all(halvor::AppConst::DataPath());
        server_->SetFaults(c.faults);
        events_->lines.clear();
        UpdateMain::Start();
        // Needs the longer limit because a dialog appears only after all retries or after the
        // stalled answer has timed out.
        ASSERT_TRUE(Until(c.dialog, 30));
        EXPECT_FALSE(events_->Has("StartApp"));
        // The 1 was copied from the package at the start, and a failed update must leave it so.
        EXPECT_EQ(Read(halvor::AppConst::UpdateVersionFilePath()), "1");
        // Read gives this text for a file that is not there. Neither new file may reach the local
        // root, even in the cases where one of them downloaded correctly.
        EXPECT_EQ(Read(Local("asset/ui.content")), "<missing>");
        EXPECT_EQ(Read(Local("lua/lua_main.content")), "<missing>");
        // The driver is destroyed before the framework whose download component it uses.
        UpdateMain::Destroy();
        engine::SceneObject::DestroyImmediate(framework_); // the component stays paused after giving up
        framework_ = halvor::OrinFramework::CreateFrameworkObject();
    }
}

TEST_F(UpdateMainTest, AnIndexWithABadSignatureIsRefused) {
    const auto key = root_ / "publisher.key", other = root_ / "other.key";
    // WriteKeyPair stores the pair at the given path and returns the public half, which is what
    // the client is configured with below.
    const std::string publicKey = halvor::content::WriteKeyPair(key);
    halvor::content::WriteKeyPair(other);
    // Files and digests are all correct; the signature comes from a key that the client does not
    // know, and that alone must stop the update.
    Publish(V2, "2", other);
    halvor::Settings::Current().indexPublicKey = publicKey;
    UpdateMain::Start();
    ASSERT_TRUE(Until("HotfixCheckFail"));
    EXPECT_EQ(Read(halvor::AppConst::UpdateVersionFilePath()), "1");
    // The same content signed with the expected key is accepted on the retry, so it was the
    // signature that was refused before.
    Publish(V2, "2", key);
    Answer(Events::RetryUpdate);
    ASSERT_TRUE(Until("StartApp", 20));
    ExpectVersion(V2, "2");
}

// ---- The per-frame routine's queue rules, with notices raised on the engine by hand ----

class UpdateQueueTest : public UpdateMainTest {
protected:
    // The driver waits for consent to download over mobile data: the engine exists and is idle.
    void SetUp() override {
        UpdateMainTest::SetUp();
        engine::Application::SetInternetReachability(Reach::ReachableViaCarrierDataNetwork);
        UpdateMain::Start();
        ASSERT_TRUE(Until("NotInWifi"));
        // Owned by the driver, so the pointer is valid until the base TearDown destroys it.
        fix = UpdateMain::Instance()->Fix();
        // Forgets the events of the start, so the tests can compare the complete list.
        events_->lines.clear();
    }
    void Progress(int done) {
        // Progress(3) reports 0.6, 30 of 50 bytes and file 3 of 5.
        fix->OnUpdate.Raise(Hotfixer::UpdateState::UpdateProgress, done / 5.0f, done * 10, 50, done, 5);
    }
    Hotfixer* fix = nullptr;
};

TEST_F(UpdateQueueTest, ProgressWaitingBeforeASuccessIsDroppedAndTheSuccessHandledInThatFrame) {
    for (int i = 1; i <= 5; ++i) Progress(i);
    // Six notices now wait, and the five progress ones are older than the success.
    fix->OnUpdate.Raise(Hotfixer::UpdateState::UpdateSuccess, 1, 50, 50, 5, 5);
    Frame();
    EXPECT_EQ(events_->lines, std::vector<std::string>{"ShowUpdateText 更新即将完成,请稍候..."});
    // A second frame that adds nothing shows that the progress was thrown away and not merely put
    // off.
    Frame();
    EXPECT_EQ(events_->lines, std::vector<std::string>{"ShowUpdateText 更新即将完成,请稍候..."});
}

TEST_F(UpdateQueueTest, OfProgressAloneOnlyTheNewestIsHandled) {
    for (int i = 1; i <= 5; ++i) Progress(i);
    Frame();
    // Notices 1 to 4 are outdated by the fifth, which stays because nothing newer follows it.
    EXPECT_EQ(events_->lines, std::vector<std::string>{"ShowDownloadProgress 5/5"});
    Frame();
    EXPECT_EQ(events_->lines, std::vector<std::string>{"ShowDownloadProgress 5/5"});
}

TEST_F(UpdateQueueTest, OneRecordPerFrameAndMoveProgressInTenThousandths) {
    using Move = Hotfixer::MoveEventArg;
    fix->OnMove.Raise(Move::Begin, 0);
    fix->OnMove.Raise(Move::Progress, 1.0f / 3.0f);
    Frame(); // the begin notice, handled at the end of the frame; the progress waits for the next
    // The progress is newer than the begin notice but does not displace it; beginning and end are
    // never dropped as outdated.
    EXPECT_EQ(events_->lines, std::vector<std::string>{"ShowMoveProgress 0/10000"});
    Frame();
    // The waiting progress was handled in the frame before, so nothing older is left for this
    // notice to displace.
    fix->OnMove.Raise(Move::End, 1);
    Frame();
    // Progress after the end is still passed on as it comes: the driver keeps no move state that
    // would filter it. One third became 3333 by dropping the fraction of 3333.33, and 0.5 becomes
    // 5000.
    fix->OnMove.Raise(Move::Progress, 0.5f);
    Frame();
    EXPECT_EQ(events_->lines,
              (std::vector<std::string>{"ShowMoveProgress 0/10000", "ShowMoveProgress 3333/10000",
                                        "ShowMoveProgress 10000/10000", "ShowMoveProgress 5000/10000"}));
}

TEST(HotfixEventQueue, DropsOnlyProgressThatNewerRecordsMadeStale) {
    using halvor::HotfixEventQueue;
    // Works on the queue alone, without driver or frames; each Next stands for one frame's turn.
    HotfixEventQueue queue;
    queue.Push(std::make_unique<halvor::HotfixMoveEvent>(Hotfixer::MoveEventArg::Begin, 0));
    queue.Push(std::make_unique<halvor::HotfixMoveEvent>(Hotfixer::MoveEventArg::Progress, 0.5f));
    // Progress of another kind makes the waiting move progress stale as well, and is itself made
    // stale by the check notice pushed after it.
    queue.Push(std::make_unique<halvor::HotfixUpdateEvent>(Hotfixer::UpdateState::UpdateProgress, 0.5f, 1, 2, 1, 2));
    queue.Push(std::make_unique<halvor::HotfixCheckEvent>(Hotfixer::CheckState::CheckFail, 0));
    auto first = queue.Next(); // the begin notice is not progress: it stays and comes first
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Type, halvor::HotfixEventType::Move);
    // This one call skips both progress records and returns the check.
    auto second = queue.Next();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Type, halvor::HotfixEventType::Check);
    // An empty queue gives a null pointer, and the dropped records do not come back.
    EXPECT_FALSE(queue.Next());
}

} // namespace
