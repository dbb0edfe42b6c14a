/*
 * Tests the SDK wrapper and the desktop implementations through what can be observed: return
 * values, log lines, the stored step and the bodies a local HTTP server receives. The wrapper is
 * one shared instance that is created on first use, so a test sets platform, settings and
 * preferences first and then calls ResetForTests or Instance(). Creating it already reports step
 * "1", which the step tests suppress with a stored step or expect. Reports finish in the
 * background, so tests wait for the server or poll the stored step before checking results.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "app/AppConst.h"
#include "app/Settings.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/FakeHost.h"
#include "engine/scene/Log.h"
#include "engine/scene/Player.h"
#include "engine/io/Preferences.h"
#include "hotupdate/index/EncryptUtils.h"
#include "sdk/SDKInterfaceDefault.h"
#include "sdk/SDKInterfacePC.h"
#include "sdk/SDKWrapper.h"
#include "sdk/SdkUtils.h"
#include "sdk/step_server.h"

using halvor::EncryptUtils;
using halvor::SDK::SDKInterface;
using halvor::SDK::SDKWrapper;
using steptest::StepServer;

namespace {

// Counts what reaches the implementation.
class CountingSdk : public halvor::SDK::SDKInterfacePC {
public:
    explicit CountingSdk(int channel = 1027) : channel_(channel) {}
    int GetChannel() override { return channel_; }
    // Returns the running count, so the first query answers 1 and a caller can tell a cached
    // answer from a new one.
    int GetBatteryAndNetState() override { return ++batteryQueries; }
    void ReportBI(const std::string&, const std::string&) override { ++reports; }
    int batteryQueries = 0;
    int reports = 0;

private:
    int channel_;
};

// Polls every 5 ms for up to 5 seconds. The condition is evaluated once more at the end, so one
// that becomes true during the last sleep still counts; a timeout returns false.
bool WaitUntil(const std::function<bool()>& condition) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return condition();
}

// Isolates each test from global state: its own directory and preferences database, a saved copy
// of the settings, and a wrapper that has not been created yet.
class Sdk : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // directories.
        dir_ =
            std::filesystem::temp_directory_path() / ("halvor-sdk-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // Copied before anything is changed, because TearDown writes this copy back over the
        // global settings.
        saved_ = halvor::Settings::Current();
        engine::Log::SetEcho(false);
        engine::Application::SetPaths((dir_ / "app").string(), (dir_ / "persistent").string(),
                                      (dir_ / "package").string());
        engine::Preferences::Open((dir_ / "prefs.db").string());
        // The model is the last field of a step report, as in "3;1027;TestPhone", so it has to be
        // fixed for the bodies to be predictable.
        engine::Device::SetModel("TestPhone");
        halvor::Settings::Current().scramblerShift = 7;
        // Takes the lock because lines can be logged from other threads while a test reads the
        // list.
        listener_ = engine::Log::AddListener([this](engine::LogLevel level, const std::string& line) {
            std::lock_guard lock(logMutex_);
            lines_.push_back({level, line});
        });
        // Comes last, so that the wrapper built by the next Instance() sees the paths, preferences
        // and settings above.
        SDKWrapper::ResetForTests();
    }
    void TearDown() override {
        engine::Log::RemoveListener(listener_);
        engine::HostBridge::Uninstall();
        // The wrapper is dropped while the preferences are still open, and the directory is
        // removed only after the database in it has been closed.
        SDKWrapper::ResetForTests();
        engine::Preferences::Close();
        halvor::Settings::Current() = saved_;
        engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
        std::filesystem::remove_all(dir_);
    }

    // A simulated phone on channel 1027 whose step reports go to the test server.
    void OnPhone(StepServer& server) {
        // Has to run before the first Instance() of a test: the implementation is chosen then, and
        // the report of step "1" goes to whatever host is set at that moment.
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
        const std::string activity = "com.varo.game.MainActivity";
        auto host = std::make_shared<engine::FakeHost>();
        host->AddClass(activity);
        host->AddClass("com.thirdparty.share.ShareManager");
        host->Answer(activity, "getCommonInstance", engine::HostObjectRef{activity, 1});
        host->Answer(activity, "getChannel", 1027);
        engine::HostBridge::Install(host);
        halvor::Settings::Current().analyticsHost = server.Host();
    }
    // Counts attempts by their log line, not deliveries, so a post that fails to reach a server is
    // included.
    int StepPosts() {
        std::lock_guard lock(logMutex_);
        int n = 0;
        // rfind with position 0 can match only at the start of the line, and the comparison adds 1
        // or 0.
        for (auto& l : lines_) n += l.second.rfind("PostStepData: ", 0) == 0;
        return n;
    }
    // Needs the same level and the whole text, not a part of it.
    bool Logged(engine::LogLevel level, const std::string& text) {
        std::lock_guard lock(logMutex_);
        for (auto& l : lines_)
            if (l.first == level && l.second == text) return true;
        return false;
    }

    std::filesystem::path dir_;
    halvor::Settings saved_;
    int listener_ = 0;
    std::mutex logMutex_;
    std::vector<std::pair<engine::LogLevel, std::string>> lines_;
};

TEST_F(Sdk, DesktopAndDefaultAnswers) {
    halvor::SDK::SDKInterfacePC pc;
    halvor::SDK::SDKInterfaceDefault def;
    // The two implementations differ only in channel and SDK login here; the loop expects the same
    // from both for the rest.
    struct Row {
        SDKInterface* sdk;
        int channel;
        bool sdkLogin;
    } rows[] = {{&pc, 1027, true}, {&def, 1, false}};
    for (auto& r : rows) {
        EXPECT_EQ(r.sdk->GetChannel(), r.channel);
        EXPECT_EQ(r.sdk->IsUseSDKLogin(), r.sdkLogin);
        EXPECT_EQ(r.sdk->GetAppVersion(), 38);
        EXPECT_EQ(r.sdk->GetAppId(), 80);
        EXPECT_EQ(r.sdk->GetChannelName(), "PC");
        EXPECT_FALSE(r.sdk->HadLogin());
        EXPECT_EQ(r.sdk->GetMacAddr(), engine::Device::uniqueIdentifier());
        // What they do not override keeps the base answers.
        EXPECT_EQ(r.sdk->GetBatteryAndNetState(), 79);
        EXPECT_EQ(r.sdk->GetModel(), "pc");
        EXPECT_EQ(r.sdk->GetKeyStringValue("k"), "");
        EXPECT_FALSE(r.sdk->IsUseSDKExit());
        EXPECT_FALSE(r.sdk->CheckHuganbao("x"));
        EXPECT_EQ(r.sdk->GetUDID(), engine::Device::uniqueIdentifier());
    }
}

TEST_F(Sdk, SettingChoosesTheImplementation) {
    EXPECT_EQ(SDKWrapper::Instance().Channel(), 1027); // "pc" by default
    EXPECT_TRUE(SDKWrapper::Instance().IsUseSDKLogin());
    halvor::Settings::Current().sdkImplementation = "default";
    // An existing wrapper keeps its implementation, so the changed setting takes effect only after
    // this reset.
    SDKWrapper::ResetForTests();
    EXPECT_EQ(halvor::SdkUtils::getWrapper().Channel(), 1);
    EXPECT_FALSE(SDKWrapper::Instance().IsUseSDKLogin());
    EXPECT_EQ(SDKWrapper::Instance().ChannelName(), "PC");
}

TEST_F(Sdk, BaseMacAddressIsUpperHexOfAnInterfaceOrZero) {
    // The override returns the device identifier, so the qualified call is needed to reach the
    // base version.
    struct Base : halvor::SDK::SDKInterfaceDefault {
        std::string Mac() { return SDKInterface::GetMacAddr(); }
    } sdk;
    const std::string mac = sdk.Mac();
    ASSERT_FALSE(mac.empty());
    // "0" is the accepted answer when no address is found. Otherwise there are two hex digits per
    // byte, hence the even length, and an address of zeros alone is refused.
    if (mac != "0") {
        EXPECT_EQ(mac.size() % 2, 0u);
        EXPECT_EQ(mac.find_first_not_of("0123456789ABCDEF"), std::string::npos) << mac;
        EXPECT_NE(mac.find_first_not_of('0'), std::string::npos);
    }
}

TEST_F(Sdk, PayLogsOneLine) {
    halvor::SDK::SDKInterfacePC pc;
    pc.Pay("u1", 7, 6.5f, "o1", "http://n", "k", "金币", "v", "10.0.0.1");
    EXPECT_TRUE(Logged(engine::LogLevel::Info,
                       "excute pay -> appuserid:u1 waresid:7 iprice:6.50 cporderid:o1 "
                       "notifyurl:http://n paykey:k productName:金币 value:v serverIP:10.0.0.1"));
}

TEST_F(Sdk, RestartQuitsTheApplication) {
    // The quit request is recorded on the player, so one has to exist before the restart.
    engine::Player player(engine::ClockKind::Manual);
    halvor::SDK::SDKInterfaceDefault().RestartApplication();
    EXPECT_TRUE(player.quitRequested());
}

// HasPluginVoice also answers false, but it is left out of the list of members expected to log an
// error.
TEST_F(Sdk, VoiceMembersLogAndAnswerFalse) {
    auto& sdk = SDKWrapper::Instance();
    sdk.JoinVoiceChannel("c", "r", "k");
    sdk.LeaveVoiceChannel();
    EXPECT_FALSE(sdk.IsEnableVoiceLocalAudio());
    EXPECT_FALSE(sdk.IsEnableVoiceRemoteAudio());
    EXPECT_FALSE(sdk.HasPluginVoice());
    for (const char* member :
         {"JoinVoiceChannel", "LeaveVoiceChannel", "IsEnableVoiceLocalAudio", "IsEnableVoiceRemoteAudio"})
        EXPECT_TRUE(Logged(engine::LogLevel::Error, std::string("NotImplementedException -> ") + member)) << member;
}

TEST_F(Sdk, ReportBIReachesNoImplementation) {
    auto sdk = std::make_unique<CountingSdk>();
    // Taken before the move; it stays valid while the wrapper owns the object, until the next
    // reset.
    CountingSdk* seen = sdk.get();
    SDKWrapper::ResetForTests(std::move(sdk));
    SDKWrapper::Instance().ReportBI("login", "{}");
    EXPECT_EQ(seen->reports, 0);
}

// The limit is strict: 9.9 and exactly 10.0 seconds apart reuse the first answer, and 10.1 makes a
// second query.
TEST_F(Sdk, BatteryStateIsAskedAgainOnlyAfterTenSeconds) {
    struct Case {
        double apart;
        int queries;
    } cases[] = {{9.9, 1}, {10.0, 1}, {10.1, 2}};
    for (auto& c : cases) {
        engine::Player player(engine::ClockKind::Manual);
        auto sdk = std::make_unique<CountingSdk>();
        CountingSdk* seen = sdk.get();
        SDKWrapper::ResetForTests(std::move(sdk));
        // Only one second has passed when the first query comes, so this also shows that the first
        // call does not wait for the ten seconds.
        player.Step(1.0);
        EXPECT_EQ(SDKWrapper::Instance().GetBatteryAndNetState(), 1); // the very first call asks
        player.Step(c.apart);
        SDKWrapper::Instance().GetBatteryAndNetState();
        EXPECT_EQ(seen->batteryQueries, c.queries) << c.apart;
    }
}

TEST_F(Sdk, StepReportsStayOffDesktopsAndUpdateFreeChannels) {
    StepServer server;
    struct Case {
        engine::RuntimePlatform platform;
        int channel;
    } cases[] = {{engine::RuntimePlatform::LinuxPlayer, 1027},
                 {engine::RuntimePlatform::WindowsPlayer, 1027},
                 {engine::RuntimePlatform::Android, 30002},
                 {engine::RuntimePlatform::Android, 30003}};
    // Points at the running server, so a report sent by mistake would really arrive and be
    // noticed.
    halvor::Settings::Current().analyticsHost = server.Host();
    for (auto& c : cases) {
        engine::Application::SetPlatform(c.platform);
        SDKWrapper::ResetForTests(std::make_unique<CountingSdk>(c.channel));
        for (const char* step : {"1", "2", "3", "9"}) SDKWrapper::Instance().SaveAppStep(step);
    }
    EXPECT_EQ(StepPosts(), 0);
    // A missing request cannot be waited for, so a stray one gets 100 ms to arrive. WaitFor(0)
    // then returns at once with whatever is there.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(server.WaitFor(0).empty());
}

TEST_F(Sdk, ConfirmedStepIsReportedOnce) {
    StepServer server;
    // The scrambled "0" is the confirmation; without it the stored step would stay at 2.
    server.Reply(EncryptUtils::SDEn("0"));
    OnPhone(server);
    engine::Preferences::SetInt("APP_STEP", 2);
    auto& sdk = SDKWrapper::Instance(); // step "1" is below the stored 2: not reported
    EXPECT_EQ(SDKWrapper::AppStep(), 2);

    sdk.SaveAppStep("3");
    auto bodies = server.WaitFor(1);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0], EncryptUtils::SDEn("3;1027;TestPhone"));
    EXPECT_EQ(EncryptUtils::SDDe(bodies[0]), "3;1027;TestPhone");
    // The server has the body before the client has handled the reply, so the stored step is
    // polled.
    ASSERT_TRUE(WaitUntil([] { return SDKWrapper::AppStep() == 3; }));
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "PostStepData: 3;1027;TestPhone"));

    // Both steps are now at or below the stored 3, so the number of posts stays at one.
    sdk.SaveAppStep("3");
    sdk.SaveAppStep("2");
    EXPECT_EQ(StepPosts(), 1);
}

TEST_F(Sdk, StoredStepAtOrAboveIsNotReported) {
    StepServer server;
    OnPhone(server);
    // Covers equal (3) and higher (4). The step "1" sent on creation is below both, so it adds no
    // post either.
    for (int stored : {3, 4}) {
        engine::Preferences::SetInt("APP_STEP", stored);
        SDKWrapper::ResetForTests();
        SDKWrapper::Instance().SaveAppStep("3");
    }
    EXPECT_EQ(StepPosts(), 0);
}

TEST_F(Sdk, TextThatIsNoNumberCountsAsStepZero) {
    StepServer server;
    OnPhone(server);
    // A stored 1 holds back the wrapper's own step "1" as well as "abc", which reads as 0, so the
    // expected count is exactly zero.
    engine::Preferences::SetInt("APP_STEP", 1);
    SDKWrapper::Instance().SaveAppStep("abc");
    EXPECT_EQ(StepPosts(), 0);
}

TEST_F(Sdk, RefusedOrFailedReportsLeaveTheStep) {
    StepServer server;
    OnPhone(server);
    engine::Preferences::SetInt("APP_STEP", 2);
    // None of these confirms: a scrambled "1" is a refusal, a plain "0" is not scrambled, and the
    // last is empty. As the stored step stays at 2, each pass sends step 3 again.
    for (std::string reply : {EncryptUtils::SDEn("1"), std::string("0"), std::string("")}) {
        server.Reply(reply);
        SDKWrapper::Instance().SaveAppStep("3");
    }
    ASSERT_EQ(server.WaitFor(3).size(), 3u);
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // let the replies be handled
    EXPECT_EQ(SDKWrapper::AppStep(), 2);

    // Nobody listens on the port any more: the post fails and nothing changes.
    halvor::Settings::Current().analyticsHost = "http://127.0.0.1:1";
    SDKWrapper::Instance().SaveAppStep("3");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(SDKWrapper::AppStep(), 2);
    // Three answered posts and the one that found no listener.
    EXPECT_EQ(StepPosts(), 4);
}

// The fresh preferences hold no step, so creating the wrapper sends "1;1027;TestPhone", and the
// confirming reply then stores 1.
TEST_F(Sdk, WrapperReportsStepOneWhenCreated) {
    StepServer server;
    server.Reply(EncryptUtils::SDEn("0"));
    OnPhone(server);
    engine::Player player(engine::ClockKind::Manual); // the receiver's scene object needs one
    halvor::SdkUtils::InitSdkSystem();
    auto bodies = server.WaitFor(1);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(EncryptUtils::SDDe(bodies[0]), "1;1027;TestPhone");
    EXPECT_TRUE(WaitUntil([] { return SDKWrapper::AppStep() == 1; }));
}

} // namespace
