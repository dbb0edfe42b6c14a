// The SDK as a game script uses it on Android: handlers installed through SdkUtils receive the
// simulated host's answers on the main thread; the facade's read-only members are properties.
#include <gtest/gtest.h>

#include <thread>

#include "ScriptTestSupport.h"
#include "engine/platform/Application.h"
#include "engine/platform/FakeHost.h"
#include "engine/scene/Player.h"
#include "script/ScriptRuntime.h"
#include "script/bindings/Bindings.h"
#include "sdk/SDKWrapper.h"

namespace {

const std::string Activity = "com.varo.game.MainActivity";

// Plays an Android host. The answers are set up before the bridge is installed, and the wrapper is
// reset after that, so it starts out against this host.
class SdkScript : public ScriptTest {
protected:
    SdkScript() {
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
        host->AddClass(Activity);
        host->AddClass("com.thirdparty.share.ShareManager");
        host->Answer(Activity, "getCommonInstance", engine::HostObjectRef{Activity, 1});
        host->Answer(Activity, "getChannel", 30002); // a test channel: no step reports, no SDK login
        host->Answer(Activity, "getMetaDataAppVersion", 41);
        engine::HostBridge::Install(host);
        halvor::SDK::SDKWrapper::ResetForTests();
        halvor::RegisterBindings(L());
        halvor::ScriptRuntime::Install(L());
    }
    // Undoes the setup in reverse: the wrapper is reset while the bridge is still there, then the
    // bridge goes, and last the platform, which is global to the program, is set back.
    ~SdkScript() override {
        halvor::SDK::SDKWrapper::ResetForTests();
        engine::HostBridge::Uninstall();
        engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    }
    // Shared with the bridge, and kept here so that a test can send messages and look up the calls
    // made.
    std::shared_ptr<engine::FakeHost> host = std::make_shared<engine::FakeHost>();
    engine::Player player{engine::ClockKind::Manual};
};

TEST_F(SdkScript, HandlersGetTheHostsAnswersOnTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    // Lua gets the address of a local variable, which is valid as long as onMainThread is called
    // only within this test. The cast is needed because Lua takes a plain void pointer; the
    // function only reads through it.
    lua_pushlightuserdata(L(), const_cast<std::thread::id*>(&mainThread));
    // A lambda that captures nothing converts to a C function for Lua, so the thread id has to
    // travel as an upvalue.
    lua_pushcclosure(
        L(),
        [](lua_State* L) -> int {
            auto* id = static_cast<std::thread::id*>(lua_touserdata(L, lua_upvalueindex(1)));
            lua_pushboolean(L, std::this_thread::get_id() == *id);
            return 1;
        },
        1);
    lua_setglobal(L(), "onMainThread");

    Run(R"(
        SdkUtils.InitSdkSystem()
        got = {}
        SdkUtils.SetSdkCallbackHandler(function(method, msg)
            got[#got + 1] = method .. "=" .. msg
            allOnMain = (allOnMain ~= false) and onMainThread()
        end)
        SdkUtils.SetPasteboardHandler(function(text) pasted = text end)
        local wrapper = SDK.SDKWrapper.Instance
        loginAsked = wrapper.IsUseSDKLogin
        version = wrapper.GetAppVersion
        wrapper:Login()
    )");
    EXPECT_EQ(Eval("loginAsked"), "false");
    EXPECT_EQ(Eval("version"), "41");
    // Login reaches the host even though IsUseSDKLogin is false.
    EXPECT_EQ(host->CallsTo("doLogin").size(), 1u);

    // The messages are due on frames 3 and 4, so after two frames nothing may have arrived, and
    // after two more all three have.
    host->SendOnFrame(3, "SDKCallBack", "OnSDKInit", "1");
    host->SendOnFrame(3, "SDKCallBack", "OnSDKLoginSuccess", "userid:u1,token:t1");
    host->SendOnFrame(4, "SDKCallBack", "OnPasteboardCB", "粘贴");
    player.StepFrames(2);
    EXPECT_EQ(Eval("#got"), "0");
    player.StepFrames(2);
    // The init message reaches the script under another name and as JSON, while the login message
    // below passes through unchanged.
    EXPECT_EQ(Eval("got[1]"), R"(OnSDKActionResult={"action":"0","result":"1"})");
    EXPECT_EQ(Eval("got[2]"), "OnSDKLoginSuccess=userid:u1,token:t1");
    // The handler combines each answer with the earlier ones, so one call on another thread would
    // leave this false for good.
    EXPECT_EQ(Eval("allOnMain"), "true");
    EXPECT_EQ(Eval("pasted"), "粘贴");
    EXPECT_EQ(Eval("SdkUtils.IsInit"), "true");
    Run("u, t = SDK.SDKCallBack.ParseLoginInfo('userid:u1,token:t1')");
    EXPECT_EQ(Eval("u .. '/' .. t"), "u1/t1");
}

} // namespace
