// The shell's classes as scripts see them: a smoke test per subsystem, the renamed AppConst fields,
// and scene objects, transforms and delegates through the bindings.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ScriptHostFixture.h"
#include "common/LoopbackHttpServer.h"
#include "ScriptTestSupport.h"
#include "app/AppConst.h"
#include "engine/scene/MainThread.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "framework/TimerComponent.h"
#include "app/startup/AppMgrBindings.h"
#include "script/ScriptRuntime.h"
#include "script/binding/Any.h"
#include "script/binding/Class.h"
#include "script/bindings/Bindings.h"

namespace {

// Runs Lua chunks against the registered bindings, subsystem by subsystem, and where a value can
// be seen from both sides checks it against the C++ classes. The fixture binds the ScriptTest
// state and installs the script runtime on it; the tests then store results in Lua globals,
// because a local of one chunk is gone when Eval runs the next. Eval hands results back as text,
// so numbers, booleans and nil are compared as strings. Timers, delayed destruction and callbacks
// posted from a worker move forward when a test steps the manual player.
class BindingsTest : public ScriptTest {
protected:
    BindingsTest() {
        halvor::AddBindings(&halvor::BindAppMgr); // as at boot
        halvor::RegisterBindings(L());
        halvor::ScriptRuntime::Install(L());
    }
    engine::Player player{engine::ClockKind::Manual};
};

TEST_F(BindingsTest, AppConstShowsRenamedFieldsAndHidesInternals) {
    halvor::AppConst::SetOnlinePrefabPath("/p/Online/Prefabs/");
    // Scripts see the OnlinePrefabPath value under the name PrefabPath, and the C++ name itself
    // reads as nil.
    EXPECT_EQ(Eval("AppConst.PrefabPath"), "/p/Online/Prefabs/");
    EXPECT_EQ(Eval("AppConst.OnlinePrefabPath"), "nil");
    // The other direction: a write to the script name lands in OnlineAltasPath.
    Run("AppConst.AltasPath = '/atlas/'");
    EXPECT_EQ(halvor::AppConst::OnlineAltasPath(), "/atlas/");
    EXPECT_EQ(Eval("AppConst.MorvaAltasPath == AppConst.MorvaAltasPath"), "true");
    EXPECT_EQ(
        Eval("AppConst.TiledSetPath ~= nil and AppConst.SoloAssetsPath ~= nil and AppConst.SpineAssetsPath ~= nil"),
        "true");
    EXPECT_EQ(Eval("AppConst.LuaBundleFolderName"), "lua");
    EXPECT_EQ(Eval("AppConst.LuaBundleMode"), "true");
    for (const char* hidden :
         {"Domain", "BasePath", "OnlinePath", "MorvaPath", "BaseSoloAssetsPath", "BaseAtlasPath", "MorvaTiledSetPath",
          "OpenLuaReload", "_DebugModeKey", "_LuaByteModeKey", "_LuaProfilerKey", "m_LuaReloadKey",
          "AssetBundleHeaderData", "AssetBundleHeaderDataBytesString", "Offset", "IsSdkPackage", "TimerInterval",
          "GameFrameRate", "EventMaxTime"})
        EXPECT_EQ(Eval(std::string("AppConst.") + hidden), "nil") << hidden;
    EXPECT_EQ(Eval("LuaConst.rootDir"), halvor::LuaConst::rootDir());
}

TEST_F(BindingsTest, ApplicationShellUtilities) {
    // Fixed-point values carry 16 fraction bits, so 1 is 65536: 3 gives 196608, 1.5 times -2 gives
    // -196608 and 2.25 gives 147456.
    EXPECT_EQ(Eval("FixedMath.Create(3)"), "196608");
    EXPECT_EQ(Eval("FixedMath.Mul(FixedMath.Create(1.5), FixedMath.Create(-2))"), std::to_string(-3 * 65536));
    EXPECT_EQ(Eval("select(2, FixedMath.TryParse('2.25'))"), std::to_string(147456));
    EXPECT_EQ(Eval("FixedMath.TryParse('1.2.3')"), "false");
    EXPECT_EQ(Eval("FixedMath.Trig.Cos(FixedMath.Pi)"), "65536");
    EXPECT_EQ(Eval("MathUtils.Truncate(3.14159, 2)"), "3.14");
    EXPECT_EQ(Eval("RandomHelper.GetFightRange(7) == RandomHelper.GetFightRange(7)"), "true");
    EXPECT_EQ(Eval("#IdUtils.GetNewGuid()"), "32");
    EXPECT_EQ(Eval("DateUtils.GetDuringTime(90, 0)"), "-2");
    EXPECT_EQ(Eval("DateUtils.DateToUnixStamp(DateUtils.UnixStampToDate(1280))"), "1280");
    EXPECT_EQ(Eval("ToolsUtil.GetAudioRolloffModeType(5) == AudioRolloffMode.Logarithmic"), "true");
    Run("AppMgr.IsMorva = true");
    EXPECT_TRUE(halvor::AppMgr::IsMorva());
    // IsMorva is static and outlives this test's Lua state, so it is put back to false for the
    // tests that follow in the same process.
    halvor::AppMgr::SetIsMorva(false);
    EXPECT_EQ(Eval("AppMgr.StartScript"), "nil");
    EXPECT_EQ(Eval("AppMgr.LuaGc"), "nil");
}

TEST_F(BindingsTest, HelpersOfTheResourceIndex) {
    // Byte arrays are Lua strings, zero bytes included.
    EXPECT_EQ(Eval("GzipUtils.Decompress(GzipUtils.Compress('abc\\0def')) == 'abc\\0def'"), "true");
    EXPECT_EQ(Eval("EncryptUtils.HashToMD5Hex('')"), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Eval("EncryptUtils.DecodeBase64(EncryptUtils.EncodeBase64('角色'))"), "角色");
    EXPECT_EQ(Eval("GzipUtils.DecompressString(GzipUtils.GZipCompressString('x'))"), "x");
    // Input that is not gzip data must raise a Lua error; an empty string from ErrorOf would mean
    // the call went through.
    EXPECT_NE(ErrorOf("GzipUtils.Decompress('plain')"), "");
}

TEST_F(BindingsTest, SceneObjectsAndTransforms) {
    // The root moves after the child got its local position, so childX shows the world position
    // being worked out from the parent: 10 + 1 = 11. count is taken while the child still exists.
    // goneChild keeps a handle to it past its destruction for the check below.
    Run(R"(
        local root = Engine.SceneObject.New("Root")
        local child = Engine.SceneObject.New("Child", root.transform)
        child.transform.localPosition = Engine.Vector3(1, 2, 3)
        root.transform.position = Engine.Vector3(10, 0, 0)
        childX = child.transform.position.x
        found = Engine.SceneObject.Find("Root/Child") == child
        parentName = child.transform.parent.gameObject.name
        child:SetActive(false)
        activeAfter = child.activeInHierarchy
        count = root.transform.childCount
        red = Engine.Color(1, 0, 0)
        Engine.SceneObject.DestroyImmediate(child)
        goneChild = child
    )");
    EXPECT_EQ(Eval("childX"), "11");
    EXPECT_EQ(Eval("found"), "true");
    EXPECT_EQ(Eval("parentName"), "Root");
    EXPECT_EQ(Eval("activeAfter"), "false");
    EXPECT_EQ(Eval("count"), "1");
    EXPECT_EQ(Eval("red.a"), "1");
    // The destroyed child reads as destroyed instead of reaching freed memory.
    EXPECT_NE(ErrorOf("return goneChild.name").find("destroyed Engine.SceneObject"), std::string::npos);
    EXPECT_NE(ErrorOf("Engine.SceneObject.Find('Root').transform:GetChild(5)"), "");
}

TEST_F(BindingsTest, TimeAndLog) {
    player.StepFrames(3, 0.25);
    EXPECT_EQ(Eval("Engine.Time.frameCount"), std::to_string(engine::Time::frameCount()));
    EXPECT_EQ(Eval("Engine.Time.deltaTime"), "0.25");
    Run("Engine.Time.timeScale = 0.5");
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
    engine::Time::SetTimeScale(1);
    std::vector<std::string> infos;
    // The listener holds infos by reference and must be removed through its token before that
    // vector goes out of scope.
    int token = engine::Log::AddListener([&](engine::LogLevel level, const std::string& text) {
        if (level == engine::LogLevel::Info) infos.push_back(text);
    });
    Run("print('a', 1, nil, true) Engine.Log.Info('direct') Logger.Log('logger')");
    Run("Logger.enabled = false Logger.Log('dropped') Logger.enabled = true");
    engine::Log::RemoveListener(token);
    EXPECT_EQ(infos, (std::vector<std::string>{"a\t1\tnil\ttrue", "direct", "logger"}));
    Run("Engine.Log.Error('bad')");
    EXPECT_EQ(errors.back(), "bad");
}

TEST_F(BindingsTest, TimersTakeLuaFunctionsWithIdentity) {
    // The component has to exist before the chunk below runs, since scripts reach it through
    // GameEntry.Timer.
    auto* timers = engine::SceneObject::Create("Framework")->AddComponent<halvor::OrinFramework::TimerComponent>();
    // Both timers share one function and one counter. The first is given 2 and ends by itself; the
    // second is given 0 and goes on until removed, which is why TimerCount is 0 at the end after
    // removing idB alone.
    Run(R"(
        ticks = 0
        local function tick() ticks = ticks + 1 end
        local t = OrinFramework.GameEntry.Timer
        idA = t:AddTimer(0, 0.1, 2, tick)
        idB = t:AddTimer(0, 0.1, 0, tick)
    )");
    EXPECT_EQ(Eval("OrinFramework.GameEntry.Timer == OrinFramework.GameEntry.GetComponent('TimerComponent')"), "true");
    player.StepFrames(5, 0.1);
    EXPECT_GT(std::stoi(Eval("ticks")), 3);
    Run("OrinFramework.GameEntry.Timer:RemoveTimer(idB)");
    // One frame passes before the count is read, so a tick still due in the frame of the removal
    // cannot upset the comparison.
    player.Step(0.1);
    const std::string before = Eval("ticks");
    player.StepFrames(3, 0.1);
    EXPECT_EQ(Eval("ticks"), before);
    EXPECT_EQ(timers->TimerCount(), 0);
}

TEST_F(BindingsTest, AnAsyncPostsScriptCallbackRunsOnTheMainThreadDuringALaterFrame) {
    halvortest::LoopbackHttpServer server;
    server.server().Post("/zero",
                         [](const httplib::Request&, httplib::Response& res) { res.set_content("0", "text/plain"); });
    server.Start();
    // newproxy(true) makes a userdata with a metatable of its own, whose __gc runs when the
    // userdata is collected. The callback captures s by using it, so collected turns true once the
    // callback itself has been released and collected.
    Run(R"(
        local s = newproxy(true)
        getmetatable(s).__gc = function() collected = true end
        HttpHelper.PostAsync(')" +
        server.Url("/zero") + R"(', 'step;1', 'text/plain', function(ok, text)
            result = tostring(s ~= nil and ok) .. ' ' .. text
        end)
    )");
    // The worker finishes and hands the call over while this thread keeps running Lua, as a game does.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits for the worker's call to be queued, without running it, for about ten seconds at most.
    // Running Lua meanwhile could bring out a worker that touched the same state.
    while (engine::MainThread::Pending() == 0 && std::chrono::steady_clock::now() < deadline) {
        Run("busy = (busy or 0) + 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GT(engine::MainThread::Pending(), 0u) << "the callback never came back to the main thread";
    EXPECT_EQ(Eval("result"), "nil"); // it did not run on the worker
    player.Step();
    EXPECT_EQ(Eval("result"), "true 0");
    // Its references go on the main thread too, on this frame or (when the worker let go last) the next.
    for (int i = 0; i < 1000 && Eval("collected") != "true"; ++i) {
        // Two passes, as the first may run finalizers that release objects the second can then
        // collect. The step after them lets releases queued for the main thread run.
        Run("collectgarbage() collectgarbage()");
        player.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(Eval("collected"), "true");
}

TEST_F(BindingsTest, EverySubsystemIsReachable) {
    // A bound class is a Lua table, so type() tells it from a missing name, which gives nil. For
    // dotted names the tables before the last dot must exist too.
    for (const char* name : {"AppBehaviour",
                             "AppMgr",
                             "AppConst",
                             "LuaConst",
                             "DateUtils",
                             "FixedMath",
                             "IdUtils",
                             "MathUtils",
                             "RandomHelper",
                             "ToolsUtil",
                             "EncryptUtils",
                             "GzipUtils",
                             "FileUtils",
                             "AssetBundleMgr",
                             "PathUtils",
                             "OrinFramework.GameEntry",
                             "OrinFramework.OrinComponent",
                             "OrinFramework.TimerComponent",
                             "OrinFramework.ResourceLoadComponent",
                             "OrinFramework.EntityComponent",
                             "OrinFramework.Entity",
                             "LocalResMgr",
                             "RefCounter",
                             "AltasUtils",
                             "LuaMgr",
                             "MonoDelegateView",
                             "MonoTriggerView",
                             "MonoTriggerStayView",
                             "MonoColliderView",
                             "MonoColliderStayView",
                             "AnimaEventView",
                             "MonoGameObjectGot",
                             "AnimaClipAsset",
                             "AnimatorUtils",
                             "LuaBehaviour",
                             "Engine.Animator",
                             "Engine.Collider",
                             "Engine.Collision",
                             "SocketClientBase",
                             "SocketClient",
                             "NetPacketBase",
                             "NetPacket",
                             "ScanCore.CloudTextScan",
                             "NetUtils",
                             "HttpHelper",
                             "SDK.SDKWrapper",
                             "SdkUtils",
                             "SensitiveWordUtils",
                             "StringUtils",
                             "Engine.SceneObject",
                             "Engine.Transform",
                             "Engine.Vector3",
                             "Engine.Color",
                             "Engine.Time",
                             "Engine.Log",
                             "Engine.Application"})
        EXPECT_EQ(Eval(std::string("type(") + name + ")"), "table") << name;
    // The space after the colon is dropped, so ' 2' reads as '2'; a key given twice raises an
    // error.
    EXPECT_EQ(Eval("StringUtils.ParseDictionary('a:1|b: 2').b"), "2");
    EXPECT_NE(ErrorOf("StringUtils.ParseDictionary('a:1|a:2')"), "");
    EXPECT_EQ(Eval("SDK.SDKWrapper.Instance.ChannelName ~= nil"), "true");
    EXPECT_EQ(Eval("type(LuaMgr())"), "userdata");
}

TEST_F(BindingsTest, SceneCallbackAdaptersCallScriptFunctions) {
    // The actions are set after AddComponent, when the view on its active object has already been
    // enabled, so that first enabling goes unrecorded and calls begins with disable.
    Run(R"(
        calls = {}
        local object = Engine.SceneObject.New("Viewed")
        local view = object:AddComponent("MonoDelegateView")
        view.OnEnableAction = function() calls[#calls + 1] = "enable" end
        view.OnDisableAction = function() calls[#calls + 1] = "disable" end
        view.OnDestroyAction = function() calls[#calls + 1] = "destroy" end
        object:SetActive(false)
        object:SetActive(true)
        sameView = object:GetComponent("MonoDelegateView") == view

        local events = object:AddComponent("AnimaEventView")
        events.OnEnterAnimaAction = function(state) calls[#calls + 1] = "enter " .. state end
        object:SendMessage("OnEnterAnima", "Attack")

        local list = object:AddComponent("MonoGameObjectGot")
        list.GameObjects = { object, Engine.SceneObject.New("Other") }
        secondName = list:GetByIndex(1).name
        pastEnd = list:GetByIndex(2)
        overrideOfNothing = AnimatorUtils.SetAnimatorOverrideController(nil)
        viewed = object
    )");
    EXPECT_EQ(Eval("sameView"), "true");
    EXPECT_EQ(Eval("secondName"), "Other");
    // GetByIndex counts from 0 although the list came from a Lua table: index 1 is the second
    // object and 2 is past the end, which gives nil and no error.
    EXPECT_EQ(Eval("pastEnd"), "nil");
    EXPECT_EQ(Eval("overrideOfNothing"), "nil");
    // Destroy takes effect by the end of the step that follows, unlike DestroyImmediate; the view
    // is disabled first and destroyed after.
    Run("Engine.SceneObject.Destroy(viewed)");
    player.Step();
    EXPECT_EQ(Eval("table.concat(calls, ',')"), "disable,enable,enter Attack,disable,destroy");
    // Two refusals with different messages: a type that exists but is closed to scripts, and a
    // name that is not known at all. GetComponent is milder and returns nil for an unknown name.
    EXPECT_NE(ErrorOf("Engine.SceneObject.New('x'):AddComponent('OrinFramework.TimerComponent')").find("cannot add"),
              std::string::npos);
    EXPECT_NE(ErrorOf("Engine.SceneObject.New('x'):AddComponent('NoSuchThing')").find("unknown component type"),
              std::string::npos);
    EXPECT_EQ(Eval("Engine.SceneObject.New('y'):GetComponent('NoSuchThing')"), "nil");
    EXPECT_EQ(Eval("Engine.SceneObject.New('z'):GetComponent('Engine.Transform') ~= nil"), "true");
}

TEST_F(BindingsTest, PacketsAndTheConnectionClient) {
    // The raw string leaves \0 for Lua to read as a zero byte, so the round trip covers data that
    // a C string would cut after payload. A packet made without data reads Data as nil.
    Run(R"(
        local p = NetPacket.New(1001, "payload\0bytes")
        p:Compress()
        compressedDiffers = p.Data ~= "payload\0bytes"
        p:Decompress()
        roundTrip = p.Data == "payload\0bytes"
        kind = p.msgType == MsgType.DATA
        empty = NetPacket.New(7).Data
        client = SocketClient.New()
        client.OnGetMsg = function(socketType, packet) end
        connected = client:IsConnected()
        status = client._networkStatus
        client:Dispose()
    )");
    EXPECT_EQ(Eval("compressedDiffers"), "true");
    EXPECT_EQ(Eval("roundTrip"), "true");
    EXPECT_EQ(Eval("kind"), "true");
    EXPECT_EQ(Eval("empty"), "nil");
    EXPECT_EQ(Eval("connected"), "false");
    // 70000 does not pass as a packet's first argument, where 1001 and 7 do.
    EXPECT_NE(ErrorOf("NetPacket.New(70000)"), "");
}

TEST_F(BindingsTest, UserDataComesBackAsTheSameLuaValue) {
    // Registered for this test on its own state. The value goes from Lua into std::any and back
    // unchanged.
    halvor::lua::StaticClass(L(), "Echo").StaticMethod("Any", [](const std::any& value) { return value; });
    // Tables compare by identity, so a copy with equal contents would fail here. The function
    // around it gives the expression a local to compare with.
    EXPECT_EQ(Eval("(function() local t = {} return Echo.Any(t) == t end)()"), "true");
    EXPECT_EQ(Eval("Echo.Any('text')"), "text");
    EXPECT_EQ(Eval("Echo.Any(nil)"), "nil");
}

} // namespace
