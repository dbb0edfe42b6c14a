// A script handing the shell nil where a callback goes: a required callback is refused with a Lua error
// naming the function and the argument, an optional one leaves nothing to call. Afterwards every event
// those callbacks would have answered is raised, and nothing runs and nothing crashes.
#include <gtest/gtest.h>

#include "ScriptTestSupport.h"
#include "app/AppBehaviour.h"
#include "app/startup/AppMgrBindings.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "framework/FrameworkObject.h"
#include "script/ScriptRuntime.h"
#include "script/bindings/Bindings.h"
#include "sdk/SDKCallBack.h"

namespace {

// Sets up an application with its framework object and one AppBehaviour, then gives the scripts
// short names for the objects that the table calls. The function `counted` is the probe: wherever
// it is handed over as a real callback, a call shows up in `called`.
class NilCallback : public ScriptTest {
protected:
    NilCallback() {
        // Set before the AppBehaviour component is created at the end of the setup.
        halvor::AppBehaviour::SetStartUp({});
        // Added before RegisterBindings runs on this Lua state, because the script below reads
        // AppMgr.EventManager.
        halvor::AddBindings(&halvor::BindAppMgr);
        halvor::RegisterBindings(L());
        halvor::ScriptRuntime::Install(L());
        halvor::OrinFramework::CreateFrameworkObject();
        engine::SceneObject::Create("App")->AddComponent<halvor::AppBehaviour>(halvor::AppBehaviour::Mode::ScriptRun);
        // One frame runs before the script looks up the event manager and the framework's entry.
        player.Step();
        // What the cases reach: `called` counts every call of a script function the shell makes.
        Run(R"(
            called = 0
            function counted() called = called + 1 end
            mgr = AppMgr.EventManager
            entry = OrinFramework.GameEntry
            root = Engine.SceneObject.New("Root")
            button = Engine.SceneObject.New("Button", root.transform):AddComponent("Button")
            slider = Engine.SceneObject.New("Slider", root.transform):AddComponent("Slider")
            scroll = Engine.SceneObject.New("Scroll", root.transform):AddComponent("ScrollRect")
            local_res = LocalResMgr.New()
        )");
    }
    // With the manual clock no time passes by itself, so timers and tweens started by the table
    // wait until the test steps the frames.
    engine::Player player{engine::ClockKind::Manual};
};

// One call and the text its refusal has to contain. The call is run as a statement, not as an
// expression, so a row may hold several statements, as the one that starts a tween and then clears
// its onStep does.
struct NilCase {
    const char* call;
    const char* refusal; // empty: the callback is optional and nil is taken as none
};

// The rows run in order in one Lua state, and what a row leaves behind stays for the next.
// Argument numbers leave out the object before the colon: in mgr:AddListener(5, nil) the nil is
// #2. Where a call has several nils, the number tells which one is required. PostAsync passes nil
// third and fourth and #4 is refused; LoadEntity is refused for #3, and with `counted` in that
// place its last three may be nil.
const NilCase kCases[] = {
    {"mgr:AddListener(5, nil)", "bad argument #2 to 'IEventMgr.AddListener' (function expected, got nil)"},
    {"mgr:AddListener(6, nil)", "bad argument #2 to 'IEventMgr.AddListener' (function expected, got nil)"},
    {"mgr:RemoveListener(5, nil)", "bad argument #2 to 'IEventMgr.RemoveListener' (function expected, got nil)"},
    {"AppBehaviour.BindUpdateAction(nil)",
     "bad argument #1 to 'AppBehaviour.BindUpdateAction' (function expected, got nil)"},
    {"AppBehaviour.AddAppFocusListener(nil)",
     "bad argument #1 to 'AppBehaviour.AddAppFocusListener' (function expected, got nil)"},
    {"AppBehaviour.AddAppPauseListener(nil)",
     "bad argument #1 to 'AppBehaviour.AddAppPauseListener' (function expected, got nil)"},
    {"AppBehaviour.AddEscapeKeyDownListener(nil)",
     "bad argument #1 to 'AppBehaviour.AddEscapeKeyDownListener' (function expected, got nil)"},
    {"AppBehaviour.AddQuitAppListener(nil)",
     "bad argument #1 to 'AppBehaviour.AddQuitAppListener' (function expected, got nil)"},
    {"AppBehaviour.RemoveAppFocusListener(nil)",
     "bad argument #1 to 'AppBehaviour.RemoveAppFocusListener' (function expected, got nil)"},
    {"AppBehaviour.UnbindUpdateAction(nil)",
     "bad argument #1 to 'AppBehaviour.UnbindUpdateAction' (function expected, got nil)"},
    {"entry.Event:Subscribe(8, nil)", "bad argument #2 to 'Subscribe' (function expected, got nil)"},
    {"entry.Download.DownloadStart:Add(nil)",
     "bad argument #1 to 'OrinFramework.DownloadStartEvent.Add' (function expected, got nil)"},
    {"entry.Download.DownloadFailure:Add(nil)",
     "bad argument #1 to 'OrinFramework.DownloadFailureEvent.Add' (function expected, got nil)"},
    {"entry.Download.DownloadUpdate:Add(nil)",
     "bad argument #1 to 'OrinFramework.DownloadUpdateEvent.Add' (function expected, got nil)"},
    {"entry.Download.DownloadSuccess:Add(nil)",
     "bad argument #1 to 'OrinFramework.DownloadSuccessEvent.Add' (function expected, got nil)"},
    {"entry.WebRequest:AddWebTextureRequest('http://127.0.0.1:9/', nil)",
     "bad argument #2 to 'OrinFramework.WebRequestComponent.AddWebTextureRequest' (function expected, got nil)"},
    {"entry.WebRequest:AddWebRequest('http://127.0.0.1:9/', nil)",
     "bad argument #2 to 'OrinFramework.WebRequestComponent.AddWebRequest' (function expected, got nil)"},
    {"entry.ResourceLoad:Load('b', 'a', nil)",
     "bad argument #3 to 'OrinFramework.ResourceLoadComponent.Load' (function expected, got nil)"},
    {"entry.ResourceLoad:LoadSprite('b', 'a', nil)",
     "bad argument #3 to 'OrinFramework.ResourceLoadComponent.LoadSprite' (function expected, got nil)"},
    {"entry.ResourceLoad:PreloadAsset('b', 'a', nil)",
     "bad argument #3 to 'OrinFramework.ResourceLoadComponent.PreloadAsset' (function expected, got nil)"},
    {"entry.ResourceLoad:AddLoadEvent(nil, nil, 0, nil)",
     "bad argument #1 to 'OrinFramework.ResourceLoadComponent.AddLoadEvent' (function expected, got nil)"},
    {"entry.ResourceLoad:PreloadAssetBundle('b', nil)",
     "bad argument #2 to 'OrinFramework.ResourceLoadComponent.PreloadAssetBundle' (function expected, got nil)"},
    {"entry.ResourceLoad:LoadEntity('b', 'a', nil, nil, nil, nil)",
     "bad argument #3 to 'OrinFramework.ResourceLoadComponent.LoadEntity' (function expected, got nil)"},
    {"HttpHelper.PostAsync('http://127.0.0.1:9/', 'x', nil, nil)",
     "bad argument #4 to 'HttpHelper.PostAsync' (function expected, got nil)"},
    {"HotfixHelper.GetHotfixUrl(1, 2, nil)",
     "bad argument #3 to 'HotfixHelper.GetHotfixUrl' (function expected, got nil)"},
    {"CameraUtil.CaptureScreenToFileAsyns('shot.png', nil, nil)",
     "bad argument #3 to 'CameraUtil.CaptureScreenToFileAsyns' (function expected, got nil)"},
    {"CameraUtil.CaptureScreenToByteAsyns(nil)",
     "bad argument #1 to 'CameraUtil.CaptureScreenToByteAsyns' (function expected, got nil)"},
    {"button:AddClickListener(nil)",
     "bad argument #1 to 'Engine.UI.Button.AddClickListener' (function expected, got nil)"},
    {"slider:AddValueChangedListener(nil)",
     "bad argument #1 to 'Engine.UI.Slider.AddValueChangedListener' (function expected, got nil)"},
    {"scroll:AddValueChangedListener(nil)",
     "bad argument #1 to 'Engine.UI.ScrollRect.AddValueChangedListener' (function expected, got nil)"},
    {"AppBehaviour.StartCorotuneGlobal(nil)",
     "bad argument #1 to 'AppBehaviour.StartCorotuneGlobal' (function expected, got nil)"},
    {"coroutine.start(nil)", "bad argument #1 to 'coroutine.start' (function expected, got nil)"},
    // Optional: the call goes through and nothing is left to call.
    {"entry.Timer:AddTimer(0, 0.05, 3, nil)", ""},
    {"entry.ResourceLoad:LoadEntity('b', 'a', counted, nil, nil, nil)", ""},
    {"entry.Entity:ShowEntity('Views/None', 'scene', nil)", ""},
    {"ToolsUtil.TweenToByFloat(nil, 0, 1, 0.1, nil)", ""},
    {"Engine.ValueTween.Start(root, 0, 1, 0.1, Engine.Ease.Linear, nil, nil)", ""},
    // A callback slot set to nil is cleared: this tween's step is never called.
    {"tween = Engine.ValueTween.Start(root, 0, 1, 0.1, Engine.Ease.Linear, counted, nil) tween.onStep = nil", ""},
    {"local_res:LoadAssetBundle('b', nil)", ""},
    {"local_res:LoadSceneBundle('b', nil)", ""},
    {"local_res:LoadAsset('b', nil)", ""},
    {"SdkUtils.SetSdkCallbackHandler(nil)", ""},
    {"SdkUtils.SetPasteboardHandler(nil)", ""},
    {"SdkUtils.SetOpenPhotoLibrary(nil)", ""},
};

// The count in `called` is read three times: 0 after the table, 2 after the events, and still 2
// once the frames have run. A nil that had been stored as a callback would show up as an error or
// as a different count.
TEST_F(NilCallback, RefusedOrTakenAsNoneAndNeverCalled) {
    // Id 5 gets a real listener first, so the nil rows for it act on an id that is in use, while
    // those for id 6 act on an unused one. If a refused add or remove disturbed the real listener,
    // the results for id 5 below would change.
    Run("mgr:AddListener(5, counted)");
    for (const NilCase& c : kCases) {
        // The error text is empty when the call goes through, which is what the optional rows ask
        // for.
        const std::string error = ErrorOf(c.call);
        // An optional row must raise nothing at all. For a refusal it is enough that the text
        // occurs somewhere in the error, so anything around it, such as a chunk position, does not
        // matter.
        if (*c.refusal == '\0')
            EXPECT_EQ(error, "") << c.call;
        else
            EXPECT_NE(error.find(c.refusal), std::string::npos) << c.call << "\n  raised: " << error;
    }
    // The table hands `counted` to LoadEntity and to a tween, but no frame has been stepped since,
    // and neither of them may have called it yet.
    EXPECT_EQ(Eval("called"), "0");

    // Id 5 keeps its one real listener; id 6 was given only nil and has none.
    Run(R"(
        triggered5 = mgr:TriggerEvent(SimpleEventData(5))
        triggered6 = mgr:TriggerEvent(SimpleEventData(6))
        queued5 = mgr:QueueEvent(SimpleEventData(5))
        queued6 = mgr:QueueEvent(SimpleEventData(6))
        mgr:Update(0)
        entry.Event:Fire(8, { v = 1 }, nil)
        entry.Event:FireNow(8, { v = 2 }, nil)
    )");
    // The return value tells whether the id has a listener. True for 5 shows that the real one
    // survived the refused calls; false for 6 shows that the refused nil left no entry behind.
    EXPECT_EQ(Eval("triggered5"), "true");
    EXPECT_EQ(Eval("triggered6"), "false");
    // Queueing follows the same rule as triggering: an event for an id without listeners is turned
    // down at once and not kept for the next Update.
    EXPECT_EQ(Eval("queued5"), "true");
    EXPECT_EQ(Eval("queued6"), "false");
    // TriggerEvent for id 5 accounts for the first call, and the event queued for it accounts for
    // the second, handed out by mgr:Update(0). Event 8 adds nothing through Fire or FireNow, since
    // its only Subscribe was refused.
    EXPECT_EQ(Eval("called"), "2");

    // Timers, tweens, loads and the update action run their course with nothing to call.
    player.StepFrames(30, 0.05);
    // Thirty steps of 0.05 make 1.5 seconds, well past the 0.1 given to the tweens. The count
    // would have grown if the tween whose onStep was set to nil still held `counted`.
    EXPECT_EQ(Eval("called"), "2");
    // No SDK event is raised in this test, so the three handler slots are inspected directly.
    const auto* sdk = halvor::SDK::SDKCallBack::Instance();
    // Each slot must itself be empty. One that held a wrapper around nil would count as set, and
    // the code that tests it before calling would go on to call nil.
    EXPECT_FALSE(sdk->OnSdkCallback || sdk->OnPasteboardCallback || sdk->OnOpenPhotoLibrary);
}

} // namespace
