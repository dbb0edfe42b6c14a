/*
 * Drives the application shell through its life on a simulated player: boot, start-up, running
 * frames, low memory, pause and quit. Fake resource and script managers write their calls into one
 * shared list, and watched events go into the same list, so a test can check the order across all
 * of them. Boot queues the start event, and stepping the player pumps it; nothing moves on without
 * a step. Factories, settings, platform and SDK have to be chosen before the root behaviour is
 * created, because creating it starts the shell. The last tests read content versions from files
 * and need no running player.
 */
#include "app/AppBehaviour.h"
#include "app/EventData.h"
#include "app/Events.h"
#include "app/IEventMgr.h"
#include "app_fixture.h"
#include "assets/IResourceMgr.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/scene/Player.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "hotupdate/index/EncryptUtils.h"
#include "script/IScriptMgr.h"
#include "sdk/step_server.h"

using engine::RuntimePlatform;
using halvor::AppBehaviour;
using halvor::AppMgr;
using halvor::Events;

namespace {

using Calls = std::shared_ptr<std::vector<std::string>>;

// Notes only Init and Clear, the two calls the start-up and the quit are judged by. The list is
// shared through a pointer, so it stays readable after the shell has destroyed this manager.
class FakeResourceMgr : public halvor::IResourceMgr {
public:
    FakeResourceMgr(Calls calls, bool initResult) : calls_(std::move(calls)), initResult_(initResult) {}
    bool Init() override {
        calls_->push_back("resource.Init");
        // With false the start-up has to stop, which FailedResourceInitHaltsStartUpWhereItIs
        // relies on.
        return initResult_;
    }
    void Clear() override { calls_->push_back("resource.Clear"); }
    using IResourceMgr::LoadAssetBundle;
    std::shared_ptr<engine::AssetBundle> LoadAssetBundle(const std::string&) override { return nullptr; }
    void UnloadAsset(const std::string&, std::int32_t) override {}
    void UnloadAssetBundle(const std::string&, std::int32_t) override {}
    void UnloadSceneBundle(const std::string&, std::int32_t) override {}
    void Reset() override {}
    std::string GetBundleFile(const std::string& name) override { return "asset/" + name; }
    std::string GetBundleFileName(const std::string& name) override { return name; }
    std::shared_ptr<engine::AssetBundleManifest> AssetBundleManifest() override { return nullptr; }

private:
    Calls calls_;
    bool initResult_;
};

// Notes the calls the shell passes on to the scripts and ignores the others, so an expected list
// compared as a whole contains just these.
class FakeScriptMgr : public halvor::IScriptMgr {
public:
    explicit FakeScriptMgr(Calls calls) : calls_(std::move(calls)) {}
    void DoFile(const std::string&) override {}
    void StartScriptEngine() override { calls_->push_back("script.Start"); }
    void StopScriptEngine() override { calls_->push_back("script.Stop"); }
    void Reload() override {}
    void Destroy() override { calls_->push_back("script.Destroy"); }
    void AttachProfiler() override {}
    void DetachProfiler() override {}
    void DoGlobalFun(const std::string&) override {}
    void DoGlobalFunOneParam(const std::string&, const std::string&) override {}
    void ChangeLuaSearchPath() override { calls_->push_back("script.ChangeLuaSearchPath"); }
    void GC() override { calls_->push_back("script.GC"); }
    void PrintLua() override { calls_->push_back("script.PrintLua"); }
    void RecordLua(bool isBefore) override {
        // The flag becomes part of the entry, so a test sees which of the two snapshots was asked
        // for.
        calls_->push_back(isBefore ? "script.RecordLua(before)" : "script.RecordLua(after)");
    }
    void CompareLua() override { calls_->push_back("script.CompareLua"); }
    void StartTestScriptEngine() override {}

private:
    Calls calls_;
};

class AppLifecycle : public apptest::Device {
protected:
    void SetUp() override {
        Device::SetUp();
        // Set after the base SetUp has saved the settings, so TearDown restores the real host.
        halvor::Settings::Current().analyticsHost = "http://127.0.0.1:1"; // step reports go nowhere
        UseSdk(std::make_unique<apptest::ChannelSdk>("PC", 40001));       // a channel that keeps the log on
        // With a manual clock, time and frames advance only when a test steps the player.
        player_ = std::make_unique<engine::Player>(engine::ClockKind::Manual);
    }
    void TearDown() override {
        // The player goes first, while the shell's statics that its behaviours use are still in
        // place; the base TearDown then resets those.
        player_.reset();
        Device::TearDown();
    }

    // Plugs in the services the later subsystems bring.
    void PlugServices(bool resourceInitResult = true) {
        AppMgr::SetResourceMgrFactory(
            [c = calls_, resourceInitResult] { return std::make_unique<FakeResourceMgr>(c, resourceInitResult); });
        AppMgr::SetScriptMgrFactory([c = calls_] { return std::make_unique<FakeScriptMgr>(c); });
    }
    // The first scene's root object; creating the behaviour starts the shell.
    AppBehaviour* Boot() {
        auto* object = engine::SceneObject::Create("App");
        return object->AddComponent<AppBehaviour>();
    }
    // Records the events of an id as "event:<name>" in the call list.
    void Watch(std::uint32_t id, const std::string& name) {
        AppMgr::EventManager().AddListener(
            id, halvor::EventHandler([c = calls_, name](halvor::EventArg) { c->push_back("event:" + name); }));
    }
    // Tells only whether a call happened. Tests that care about order or repetition compare the
    // whole list.
    bool Called(const std::string& call) const {
        return std::find(calls_->begin(), calls_->end(), call) != calls_->end();
    }

    std::unique_ptr<engine::Player> player_;
    Calls calls_ = std::make_shared<std::vector<std::string>>();
};

// Traces a complete boot. Everything up to the first step happens inside Boot: frame rate, input
// and screen settings, the version line and the creation of the resource manager. Frame 1
// initialises the resources and raises their event, frame 2 changes nothing visible, and frame 3
// brings the script manager and starts it.
TEST_F(AppLifecycle, StartUpRunsInOrderAndScriptsStartTwoFramesAfterTheResources) {
    PlugServices();
    AppBehaviour* app = Boot();
    ASSERT_EQ(AppBehaviour::Instance(), app);
    EXPECT_EQ(player_->targetFrameRate(), 60);
    EXPECT_TRUE(engine::Application::runInBackground());
    EXPECT_FALSE(engine::Input::multiTouchEnabled());
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::Screen::NeverSleep);
    EXPECT_TRUE(app->sceneObject()->keptAcrossSceneLoads());
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "AppCom: 1.1.5"));
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "no update driver is registered; starting from the local content"));
    ASSERT_NE(AppMgr::ResourceMgr(), nullptr);
    EXPECT_TRUE(calls_->empty()); // created, not initialised
    // Added after the check for an empty list but before the first step, because the event is
    // raised within that step.
    Watch(Events::ResourceMgrInited, "ResourceMgrInited");

    player_->Step(); // the queued start event is pumped
    EXPECT_EQ(*calls_, (std::vector<std::string>{"resource.Init", "event:ResourceMgrInited"}));
    EXPECT_EQ(AppMgr::ScriptManager(), nullptr);
    player_->Step();
    EXPECT_EQ(AppMgr::ScriptManager(), nullptr);
    player_->Step();
    // Third step: two frames after resource.Init, as the two null checks above show for frames 1
    // and 2.
    ASSERT_NE(AppMgr::ScriptManager(), nullptr);
    EXPECT_EQ(calls_->back(), "script.Start");
}

TEST_F(AppLifecycle, AnAndroidHostWithoutTheSdkClassesEndsTheRunInsteadOfCrashing) {
    PlugServices();
    UsePlatform(engine::RuntimePlatform::Android);
    // Without an argument the wrapper is left to choose the SDK for the platform. SetUp has
    // uninstalled the host bridge, so the class lookup fails.
    halvor::SDK::SDKWrapper::ResetForTests(); // the Android bridge itself, and no host installed
    Boot();
    EXPECT_TRUE(Logged(engine::LogLevel::Error,
                       "the SDK cannot start: java.lang.ClassNotFoundException: com.varo.game.MainActivity"));
    // The failure is reported through the log and a quit request; no exception leaves Boot.
    EXPECT_TRUE(player_->quitRequested());
    EXPECT_FALSE(Logged(engine::LogLevel::Info, "AppCom: 1.1.5")); // the start-up never ran
}

// No factories are plugged in here. Each absent manager costs one warning, and ResourceMgrInited
// is still raised, so listeners waiting for it are not left hanging. Compare the failing Init
// further down, where the event does not come.
TEST_F(AppLifecycle, MissingServicesAreNamedAndTheSequenceStillRuns) {
    Boot();
    Watch(Events::ResourceMgrInited, "ResourceMgrInited");
    // Three frames are needed because the script host is only asked for in the third.
    player_->StepFrames(3);
    EXPECT_TRUE(Logged(engine::LogLevel::Warning,
                       "the asset bundle manager is not built yet; resources will not be initialised"));
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "the script host is not built yet; the game's scripts do not start"));
    EXPECT_TRUE(Called("event:ResourceMgrInited"));
}

TEST_F(AppLifecycle, AnUpdateDriverTakesOverTheStartEvent) {
    int started = 0, destroyed = 0;
    // The first callback starts the driver and the second destroys it. Both capture locals by
    // reference, which is fine as long as they run within this test.
    AppMgr::SetUpdateDriver({[&] { ++started; }, [&] { ++destroyed; }});
    PlugServices();
    Boot();
    player_->StepFrames(3);
    // Called once, although three frames have passed.
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(Called("resource.Init")); // waits for the driver's start event
    EXPECT_FALSE(Logged(engine::LogLevel::Warning, "no update driver is registered; starting from the local content"));

    // Plays the driver's part: the start event it would send when its update is done. The event
    // pump is still running at this point, so the next step delivers it.
    AppMgr::EventManager().QueueEvent(std::make_shared<halvor::SimpleEventData>(Events::StartApp));
    player_->Step();
    EXPECT_TRUE(Called("resource.Init"));

    Watch(Events::GameInited, "GameInited");
    // Raises GameInited at once, without a step in between, and lets the driver go.
    AppMgr::OnGameInited();
    EXPECT_TRUE(Called("event:GameInited"));
    EXPECT_EQ(destroyed, 1);
}

// The pump belongs to the start-up phase only. Once it is gone, QueueEvent still accepts a record
// whose id has a listener, but nobody drains the queue, so code that runs after the start has to
// use TriggerEvent.
TEST_F(AppLifecycle, AfterStartTheQueueIsNoLongerPumped) {
    Boot();
    player_->StepFrames(3);
    int seen = 0;
    const std::uint32_t id = Events::UpdateSuccess;
    AppMgr::EventManager().AddListener(id, halvor::EventHandler([&](halvor::EventArg) { ++seen; }));
    // True means only that the record was accepted; the ten frames below show that it is not
    // delivered.
    EXPECT_TRUE(AppMgr::EventManager().QueueEvent(std::make_shared<halvor::SimpleEventData>(id)));
    player_->StepFrames(10);
    EXPECT_EQ(seen, 0);
    // Immediate dispatch keeps working.
    AppMgr::EventManager().TriggerEvent(std::make_shared<halvor::SimpleEventData>(id));
    EXPECT_EQ(seen, 1);
    // The start listener removed itself: a second start event has no listener.
    EXPECT_FALSE(AppMgr::EventManager().QueueEvent(std::make_shared<halvor::SimpleEventData>(Events::StartApp)));
}

// Init answers false, and the sequence stops there: no event and no script manager, even after
// five frames where a normal start needs three.
TEST_F(AppLifecycle, FailedResourceInitHaltsStartUpWhereItIs) {
    PlugServices(false);
    Boot();
    Watch(Events::ResourceMgrInited, "ResourceMgrInited");
    player_->StepFrames(5);
    EXPECT_TRUE(Called("resource.Init"));
    EXPECT_FALSE(Called("event:ResourceMgrInited"));
    EXPECT_EQ(AppMgr::ScriptManager(), nullptr);
    // The pump and the start listener stay: a queued event is still dispatched next frame.
    Watch(Events::AssetManifestError, "AssetManifestError");
    AppMgr::EventManager().QueueEvent(std::make_shared<halvor::SimpleEventData>(Events::AssetManifestError));
    player_->Step();
    EXPECT_TRUE(Called("event:AssetManifestError"));
    // Queueing answers true only while the id has a listener, so this shows that the start
    // listener has not removed itself.
    EXPECT_TRUE(AppMgr::EventManager().QueueEvent(std::make_shared<halvor::SimpleEventData>(Events::StartApp)));
}

// Each row boots a fresh shell and reads the log switch after one frame. On Android the channel
// number decides: 40001 keeps the log on, while its neighbour 40000 turns it off. In the two
// editor rows the log stays on, even with 40000, and a desktop player with channel 1 turns it off.
TEST_F(AppLifecycle, EngineLogStaysOnOnlyForDebugChannelsAndEditors) {
    struct Case {
        RuntimePlatform platform;
        int channel;
        bool logOn;
    } cases[] = {{RuntimePlatform::Android, 40001, true}, {RuntimePlatform::Android, 40000, false},
                 {RuntimePlatform::Android, 50000, true}, {RuntimePlatform::Android, 30000, true},
                 {RuntimePlatform::Android, 0, true},     {RuntimePlatform::Android, 3000, true},
                 {RuntimePlatform::Android, 1027, false}, {RuntimePlatform::WindowsEditor, 40000, true},
                 {RuntimePlatform::OSXEditor, 1, true},   {RuntimePlatform::WindowsPlayer, 1, false}};
    for (auto& c : cases) {
        // The old player and the shell's statics go before the platform changes, so no behaviour
        // of the previous row is left when the next one boots.
        player_.reset();
        AppMgr::ResetForTests();
        // The row before may have turned the log off; 50000 follows 40000, for example, and
        // expects it on.
        engine::Log::SetEnabled(true);
        UsePlatform(c.platform);
        // Must precede Boot, because the channel is read during the start.
        UseSdk(std::make_unique<apptest::ChannelSdk>("ch", c.channel));
        player_ = std::make_unique<engine::Player>(engine::ClockKind::Manual);
        Boot();
        player_->Step();
        EXPECT_EQ(engine::Log::Enabled(), c.logOn) << engine::RuntimePlatformName(c.platform) << " " << c.channel;
    }
}

TEST_F(AppLifecycle, LowMemoryLogsAndCollects) {
    PlugServices();
    int unloads = 0;
    engine::Application::SetUnusedAssetUnloader([&] { ++unloads; });
    Boot();
    // The script manager exists only from the third frame on, and without it there would be
    // nothing to collect.
    player_->StepFrames(3);
    // Drops the start-up calls, so the list compared below holds only what the low-memory notice
    // caused.
    calls_->clear();
    engine::Application::NotifyLowMemory();
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "————————————————————lowMemory————————————————————！！！！！！！！"));
    EXPECT_EQ(unloads, 1);
    EXPECT_EQ(*calls_, std::vector<std::string>{"script.GC"});
    // The unloader captures a local by reference and is stored in a static, so it has to be taken
    // out before this test returns.
    engine::Application::SetUnusedAssetUnloader(nullptr);
}

// Pins the order of the quit: listeners and the event come first, while both managers are still
// usable, then the scripts are stopped and destroyed, and the resources are cleared last.
TEST_F(AppLifecycle, QuitNotifiesListenersThenTearsDown) {
    PlugServices();
    Boot();
    player_->StepFrames(3);
    AppBehaviour::AddQuitAppListener(halvor::AppBehaviour::Callback([c = calls_] { c->push_back("quit listener"); }));
    Watch(Events::ApplicationQuit, "ApplicationQuit");
    calls_->clear();

    player_->NotifyQuit();

    EXPECT_TRUE(Logged(engine::LogLevel::Info, "AppQuit"));
    EXPECT_EQ(*calls_, (std::vector<std::string>{"quit listener", "event:ApplicationQuit", "script.Stop",
                                                 "script.Destroy", "resource.Clear"}));
    EXPECT_EQ(AppBehaviour::Instance(), nullptr);
    // Without an instance the static operations do nothing.
    int escapes = 0;
    // There is no instance to hold the listener, so it is dropped, and the key press below finds
    // nobody.
    AppBehaviour::AddEscapeKeyDownListener(halvor::AppBehaviour::Callback([&] { ++escapes; }));
    engine::Input::PressKey(engine::KeyCode::Escape);
    player_->Step();
    EXPECT_EQ(escapes, 0);
    // The lambda is called on the spot and dies with this statement. That does no harm, since it
    // captures nothing the routine could still need. The returned handle is empty because no
    // behaviour can run it.
    EXPECT_FALSE(AppBehaviour::StartCorotuneGlobal([]() -> engine::Routine { co_return; }()));
}

TEST_F(AppLifecycle, AScriptRunRootServesTheFramesAndTheQuitWithoutTheStartUp) {
    // The factories are plugged in on purpose: a null manager below then means that nobody asked
    // for one, not that none could be made.
    PlugServices();
    auto* app = engine::SceneObject::Create("App")->AddComponent<AppBehaviour>(AppBehaviour::Mode::ScriptRun);
    ASSERT_EQ(AppBehaviour::Instance(), app);
    EXPECT_TRUE(app->sceneObject()->keptAcrossSceneLoads());
    EXPECT_FALSE(Logged(engine::LogLevel::Info, "AppCom: 1.1.5")); // AppMgr.Start never ran
    EXPECT_EQ(AppMgr::ResourceMgr(), nullptr);
    int ticks = 0;
    AppBehaviour::BindUpdateAction(AppBehaviour::Callback([&] { ++ticks; }));
    EXPECT_EQ(AppBehaviour::UpdateActionCount(), 1u);
    player_->StepFrames(3);
    // One call per frame; this mode still runs the frame callbacks.
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(AppMgr::ScriptManager(), nullptr); // no start event, so no scripts of the shell
    Watch(Events::ApplicationQuit, "ApplicationQuit");
    player_->NotifyQuit();
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "AppQuit"));
    // With no managers created, quitting leaves just the event in the list; compare the five
    // entries after a full start.
    EXPECT_EQ(*calls_, std::vector<std::string>{"event:ApplicationQuit"});
    // Quitting also drops the bound update callbacks, which hold references to this test's locals.
    EXPECT_EQ(AppBehaviour::UpdateActionCount(), 0u);
}

// The first root stays in charge. The second neither replaces the instance nor starts the shell
// again, which the single version line shows, and the first also outlives a scene change.
TEST_F(AppLifecycle, ASecondRootBehaviourRemovesItself) {
    AppBehaviour* first = Boot();
    auto* second = engine::SceneObject::Create("App again");
    second->AddComponent<AppBehaviour>();
    // A weak reference is needed here, because the raw pointer dangles once the object has been
    // removed.
    auto weak = second->Weak();
    player_->Step();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(AppBehaviour::Instance(), first);
    EXPECT_EQ(CountLogged("AppCom: 1.1.5"), 1);
    player_->LoadScene("Next");
    EXPECT_EQ(AppBehaviour::Instance(), first);
}

TEST_F(AppLifecycle, CallbacksRunInRegistrationOrderOncePerRegistration) {
    Boot();
    std::vector<std::string> seen;
    // Kept in a variable because removal needs the same delegate that was added; a new one made
    // from an equal lambda would be a different listener.
    engine::Delegate<void()> escape([&] { seen.push_back("escape"); });
    AppBehaviour::BindUpdateAction(halvor::AppBehaviour::Callback([&] { seen.push_back("update"); }));
    AppBehaviour::BindUpdateAction({}); // ignored
    AppBehaviour::AddEscapeKeyDownListener(escape);
    // Adding the same delegate again is not filtered out, so one key press calls it twice.
    AppBehaviour::AddEscapeKeyDownListener(escape);
    engine::Input::PressKey(engine::KeyCode::Escape);
    player_->Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"update", "escape", "escape"}));

    seen.clear();
    // Takes away one of the two registrations, not both.
    AppBehaviour::RemoveEscapeKeyDownListener(escape);
    engine::Input::PressKey(engine::KeyCode::Escape);
    player_->Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"update", "escape"}));
    seen.clear();
    // A key press lasts for a single frame, while update callbacks run on each.
    player_->Step(); // no key this frame
    EXPECT_EQ(seen, std::vector<std::string>{"update"});
}

// One listener receives both changes, with the state as its argument: true on pausing and false on
// resuming. The third notice comes after the removal and must not be heard.
TEST_F(AppLifecycle, PauseListenersHearBothStates) {
    Boot();
    std::vector<bool> seen;
    engine::Delegate<void(bool)> listener([&](bool paused) { seen.push_back(paused); });
    AppBehaviour::AddAppPauseListener(listener);
    player_->NotifyPause(true);
    player_->NotifyPause(false);
    AppBehaviour::RemoveAppPauseListenerr(listener);
    player_->NotifyPause(true);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

// Arming at 0 and again at 1.5 puts the save at about 3.5, not at 2. It must still be absent at
// 3.4 and present by 3.8; the gap leaves room for rounding and for the extra frame a countdown
// takes when it lands on zero.
TEST_F(AppLifecycle, DelayedSaveWritesOnceTwoSecondsAfterTheLastArming) {
    AppBehaviour* app = Boot();
    halvor::SDK::SDKWrapper::SetAppStep(3);
    // Removes any value written so far, so a key found later can only come from the delayed save.
    engine::Preferences::DeleteKey("APP_STEP");
    app->AppStepDelaySave(); // t = 0
    double t = 0;
    auto runUntil = [&](double until) {
        // The small tolerance absorbs the rounding of repeated additions: ten times 0.1 adds up to
        // slightly less than 1, and without it one step too many would be taken.
        while (t + 1e-9 < until) {
            player_->Step(0.1);
            t += 0.1;
        }
    };
    runUntil(1.5);
    app->AppStepDelaySave(); // again while counting: the 2 seconds start over
    runUntil(3.4);
    EXPECT_FALSE(engine::Preferences::HasKey("APP_STEP"));
    runUntil(3.8);
    EXPECT_EQ(engine::Preferences::GetInt("APP_STEP", -1), 3);
    // Deleted again to show that the save does not repeat: more than six further seconds must not
    // bring the key back.
    engine::Preferences::DeleteKey("APP_STEP");
    runUntil(10);
    EXPECT_FALSE(engine::Preferences::HasKey("APP_STEP"));
}

TEST_F(AppLifecycle, DelayedSaveHappensEvenWhenTheCountdownLandsOnZero) {
    AppBehaviour* app = Boot();
    halvor::SDK::SDKWrapper::SetAppStep(2);
    engine::Preferences::DeleteKey("APP_STEP");
    app->AppStepDelaySave();
    // 0.5 has an exact binary form, so the countdown reaches exactly zero here, which steps of 0.1
    // do not guarantee.
    player_->StepFrames(4, 0.5); // 2.0 - 4 * 0.5 is exactly 0
    EXPECT_FALSE(engine::Preferences::HasKey("APP_STEP"));
    // The save comes one frame after zero, not in the frame that reaches it. A check that treated
    // zero as "not counting" would lose the save altogether.
    player_->Step(0.5);
    EXPECT_EQ(engine::Preferences::GetInt("APP_STEP", -1), 2);
}

TEST_F(AppLifecycle, GlobalRoutinesRunOnTheRootBehaviour) {
    Boot();
    int ticks = 0;
    // The routine reads ticks through this lambda's captures, so the lambda must outlive the
    // routine. That is why it has a name and is not called in place.
    auto counter = [&]() -> engine::Routine {
        for (;;) {
            ++ticks;
            co_await engine::NextFrame{};
        }
    };
    auto handle = AppBehaviour::StartCorotuneGlobal(counter());
    ASSERT_TRUE(handle);
    player_->StepFrames(3);
    const int before = ticks;
    // At least three rather than exactly three, which leaves open whether the routine already runs
    // once when it is started.
    EXPECT_GE(before, 3);
    AppBehaviour::StopCorotuneGlobal(handle);
    // An empty handle is accepted and stops nothing.
    AppBehaviour::StopCorotuneGlobal({});
    player_->StepFrames(3);
    EXPECT_EQ(ticks, before);
}

// The static lookup reads the list of the current instance. An index outside it, above or below,
// answers null instead of reading past the end: with two assets, 2 and -1 are both outside.
TEST_F(AppLifecycle, RenderPipelineAssetsByIndex) {
    AppBehaviour* app = Boot();
    auto low = std::make_shared<halvor::RenderPipelineAsset>(halvor::RenderPipelineAsset{"low"});
    auto high = std::make_shared<halvor::RenderPipelineAsset>(halvor::RenderPipelineAsset{"high"});
    app->m_RenderPipelineAssets = {low, high};
    EXPECT_EQ(AppBehaviour::GetRenderPipelineAsset(0), low);
    EXPECT_EQ(AppBehaviour::GetRenderPipelineAsset(1), high);
    EXPECT_EQ(AppBehaviour::GetRenderPipelineAsset(2), nullptr);
    EXPECT_EQ(AppBehaviour::GetRenderPipelineAsset(-1), nullptr);
}

// Covering saves the camera's position and moves it far along x; uncovering puts it back.
TEST_F(AppLifecycle, CoverSceneMovesTheCameraAwayAndBack) {
    AppBehaviour* app = Boot();
    auto* camera = engine::SceneObject::Create("Main Camera");
    camera->transform()->SetPosition({1, 2, 3});
    app->m_CameraObject = camera->Weak();

    AppBehaviour::SetCoverScene(true);
    EXPECT_EQ(camera->transform()->position(), (engine::Vector3{10000, 0, 0}));
    // If this second call saved the position again, it would store 10000, 0, 0 and the camera
    // would never return to 1, 2, 3.
    AppBehaviour::SetCoverScene(true); // already covered: the saved place is kept
    AppBehaviour::SetCoverScene(false);
    EXPECT_EQ(camera->transform()->position(), (engine::Vector3{1, 2, 3}));
}

TEST_F(AppLifecycle, EditionSwitchAndDiagnosticsReachTheScriptManager) {
    PlugServices();
    Boot();
    player_->StepFrames(3);
    calls_->clear();
    // Sets the flag and also makes the scripts rebuild their search path, the first entry in the
    // list below.
    AppMgr::ChangeMorvaState(true);
    EXPECT_TRUE(AppMgr::IsMorva());
    AppMgr::LuaGc();
    AppMgr::PrintLua();
    AppMgr::RecordLua(true);
    AppMgr::CompareTwoLuaFile();
    EXPECT_EQ(*calls_, (std::vector<std::string>{"script.ChangeLuaSearchPath", "script.GC", "script.PrintLua",
                                                 "script.RecordLua(before)", "script.CompareLua"}));
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "LuaGcLuaGcLuaGc"));
}

// Nothing is booted, so there is no script manager. The calls must get by without one and must not
// create it.
TEST_F(AppLifecycle, EditionSwitchWithoutScriptsOnlySetsTheFlag) {
    AppMgr::ChangeMorvaState(true);
    EXPECT_TRUE(AppMgr::IsMorva());
    AppMgr::GCTest();
    AppMgr::Despose();
    EXPECT_EQ(AppMgr::ScriptManager(), nullptr);
}

// The local server answers each report with an encoded "1", which the client takes as a refusal.
// Steps 2, 3 and 4 are sent, yet the confirmed step has to stay at 1, both in memory and in the
// store.
TEST_F(AppLifecycle, RefusedStepReportsLeaveTheSavedStepAsItWas) {
    steptest::StepServer server;
    server.Reply(halvor::EncryptUtils::SDEn("1"));
    // Replaces the dead address from SetUp, before Boot sends the first report.
    halvor::Settings::Current().analyticsHost = server.Host();
    UsePlatform(RuntimePlatform::Android);
    // Given explicitly, so that Android does not bring in its own bridge, which needs a host. The
    // channel shows up as the second field of each report.
    UseSdk(std::make_unique<apptest::ChannelSdk>("PC", 40001));
    engine::Device::SetModel("TestPhone");
    engine::Preferences::SetInt("APP_STEP", 1);

    Boot();          // step "1" was confirmed before; "2" is reported
    player_->Step(); // the start event: steps "3" and "4"
    auto bodies = server.WaitFor(3);
    ASSERT_EQ(bodies.size(), 3u);
    std::vector<std::string> steps;
    for (auto& body : bodies) steps.push_back(halvor::EncryptUtils::SDDe(body));
    // The reports may arrive in a different order from the one they were sent in, so only the set
    // of three is compared.
    std::sort(steps.begin(), steps.end());
    EXPECT_EQ(steps, (std::vector<std::string>{"2;40001;TestPhone", "3;40001;TestPhone", "4;40001;TestPhone"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the refusals are handled

    // With the key gone, the value read below must have been written by the delayed save. The 25
    // frames of 0.1 make 2.5 seconds, past its delay of two.
    engine::Preferences::DeleteKey("APP_STEP");
    player_->StepFrames(25, 0.1);
    EXPECT_EQ(engine::Preferences::GetInt("APP_STEP", -1), 1);
    EXPECT_EQ(halvor::SDK::SDKWrapper::AppStep(), 1);
}

class ContentVersion : public apptest::Device {};

// A readable local number other than zero decides, even a negative one: "-5" gives 0 and does not
// fall back to the packaged 2318. A local "0" or "abc" counts as no answer, so the packaged file
// is asked. A negative packaged value, an unreadable one or no file at all also ends at 0.
TEST_F(ContentVersion, LocalFileWinsUnlessItIsZeroOrUnreadable) {
    struct Case {
        std::optional<std::string> local;
        std::optional<std::string> packaged;
        std::int32_t version;
    } cases[] = {
        {"2400", "2318", 2400},
        {"0", "2318", 2318},
        {"-5", "2318", 0},
        {"abc", "2318", 2318},
        {std::nullopt, "2318\n", 2318},
        {std::nullopt, "-3", 0},
        {std::nullopt, std::nullopt, 0},
        {"0", "junk", 0},
    };
    for (auto& c : cases) {
        // An empty optional stands for an absent file, so both files of the row before have to go;
        // removing one that does not exist is not an error.
        std::filesystem::remove(halvor::AppConst::UpdateVersionFilePath());
        std::filesystem::remove(Dir("package") + "/version.txt");
        if (c.local) Write(halvor::AppConst::UpdateVersionFilePath(), *c.local);
        if (c.packaged) Write(Dir("package") + "/version.txt", *c.packaged);
        EXPECT_EQ(AppMgr::GetResVersion(), c.version)
            << c.local.value_or("(none)") << " / " << c.packaged.value_or("(none)");
        EXPECT_EQ(AppMgr::GetLocalVersion(), c.version);
    }
}

TEST_F(ContentVersion, VersionInfoJoinsAppAndContentVersions) {
    Write(Dir("package") + "/version.txt", "2318");
    // There is no local file, so the part after the underscore comes from the packaged 2318.
    EXPECT_EQ(AppMgr::GetVersionInfo(), "Ver:38_2318");
    EXPECT_EQ(AppMgr::GetHotfixUrl(), "");
}

} // namespace
