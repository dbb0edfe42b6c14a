// What a game script can reach: the binding registry walked against the list of script-facing names,
// the generated API annotations, and the operations added for scripts driven from Lua.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "ScriptTestSupport.h"
#include "app/AppBehaviour.h"
#include "app/startup/AppMgrBindings.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "framework/FrameworkObject.h"
#include "script/LuaState.h"
#include "script/ScriptRuntime.h"
#include "script/binding/Api.h"
#include "script/bindings/Bindings.h"

namespace {

// Checks what scripts can reach from two sides: the Api records that RegisterBindings leaves on a
// Lua state, and the behaviour a script sees when it calls through them. KindOf looks a dotted
// name up in those records, and the name-list test compares its answer with the kind listed. Two
// tests write the same records out as annotation text, to load it in a state without bindings and
// to compare it with the shipped copy. The ScriptReach tests run Lua chunks that leave results in
// globals, step a manual clock, and read the globals back as text through Eval.
std::string KindOf(const halvor::lua::Api& api, const std::string& name) {
    // The whole name is tried as a table first, so a nested class such as SDK.SDKWrapper counts as
    // a class and is not searched for as a member of SDK.
    if (api.Tables().count(name)) return "class";
    // The last dot splits owner from member: OrinFramework.GameEntry.Timer looks for Timer in the
    // table OrinFramework.GameEntry. An empty answer, for a missing table or member, is what the
    // caller reports as not bound.
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) return "";
    auto table = api.Tables().find(name.substr(0, dot));
    if (table == api.Tables().end()) return "";
    auto member = table->second.members.find(name.substr(dot + 1));
    return member == table->second.members.end() ? "" : halvor::lua::Api::KindName(member->second.kind);
}

TEST(ScriptApi, EveryScriptFacingNameIsBoundWithItsKind) {
    halvor::AddBindings(&halvor::BindAppMgr);
    halvor::LuaState state;
    halvor::RegisterBindings(state.L());
    const auto& api = halvor::lua::Api::Of(state.L());
    std::ifstream list(std::string(HALVOR_SOURCE_DIR) + "/tests/script/api_names.txt");
    ASSERT_TRUE(list) << "tests/script/api_names.txt";
    std::string line;
    int checked = 0;
    while (std::getline(list, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, kind;
        fields >> name >> kind;
        const std::string bound = KindOf(api, name);
        EXPECT_EQ(bound, kind) << name << (bound.empty() ? " is not bound" : " is bound as " + bound);
        ++checked;
    }
    // Guards against a list cut short or emptied, which would otherwise pass with few or no names
    // compared.
    EXPECT_GT(checked, 700);
}

TEST(ScriptApi, AnnotationsLoadAsLuaAndDescribeTheMembers) {
    halvor::LuaState bound;
    halvor::RegisterBindings(bound.L());
    std::ostringstream text;
    halvor::lua::Api::Of(bound.L()).WriteAnnotations(text);
    const std::string api = text.str();
    EXPECT_NE(api.find("---@class SDK.SDKWrapper\n"), std::string::npos);
    EXPECT_NE(api.find("---@field IsUseSDKLogin boolean read-only\n"), std::string::npos);
    EXPECT_NE(api.find("---@class OrinFramework.Entity : Engine.Behaviour\n"), std::string::npos);
    EXPECT_NE(api.find("---@param p1 string?\n---@param p2 integer\nfunction SocketClientBase:Connect(p1, p2) end"),
              std::string::npos);
    EXPECT_NE(api.find("function AppBehaviour.StartCorotuneGlobal(p1) end"), std::string::npos);

    // A plain Lua state accepts the file: it is valid Lua, and every table it names exists.
    halvor::LuaState plain;
    ASSERT_EQ(luaL_loadbuffer(plain.L(), api.data(), api.size(), "=api"), 0) << lua_tostring(plain.L(), -1);
    ASSERT_EQ(lua_pcall(plain.L(), 0, 0, 0), 0) << lua_tostring(plain.L(), -1);
    lua_getglobal(plain.L(), "OrinFramework");
    EXPECT_TRUE(lua_istable(plain.L(), -1));
}

TEST(ScriptApi, TheSampleContentShipsTheCurrentApi) {
    halvor::AddBindings(&halvor::BindAppMgr);
    halvor::LuaState state;
    halvor::RegisterBindings(state.L());
    std::ostringstream generated;
    halvor::lua::Api::Of(state.L()).WriteAnnotations(generated);
    // Binary mode keeps line endings as they are, so the comparison is byte for byte. If the file
    // cannot be opened, shipped stays empty and the test fails.
    std::ifstream file(std::string(HALVOR_SOURCE_DIR) + "/content/sample/api/halvor-api.lua", std::ios::binary);
    std::ostringstream shipped;
    shipped << file.rdbuf();
    EXPECT_TRUE(shipped.str() == generated.str())
        << "the bindings changed: run build/bin/halvor --lua-api content/sample/api/halvor-api.lua";
}

// Adds the framework object and an AppBehaviour in ScriptRun mode to the bound state. The player
// member is built before the constructor body runs, so it exists by the time objects are created,
// and it is destroyed before the ScriptTest base.
class ScriptReach : public ScriptTest {
protected:
    ScriptReach() {
        halvor::AppBehaviour::SetStartUp({});
        halvor::AddBindings(&halvor::BindAppMgr);
        halvor::RegisterBindings(L());
        halvor::ScriptRuntime::Install(L());
        framework_ = halvor::OrinFramework::CreateFrameworkObject();
        engine::SceneObject::Create("App")->AddComponent<halvor::AppBehaviour>(halvor::AppBehaviour::Mode::ScriptRun);
    }
    engine::Player player{engine::ClockKind::Manual};
    engine::SceneObject* framework_ = nullptr;
};

TEST_F(ScriptReach, RoutinesEventsAndTheEventComponent) {
    player.Step();
    // TriggerEvent and FireNow call their listeners inside this chunk, while QueueEvent and Fire
    // wait for a later update. onFire is global because a later chunk must pass the same function
    // to Unsubscribe.
    Run(R"(
        steps = {}
        handle = AppBehaviour.StartCorotuneGlobal(function()
            steps[#steps + 1] = 'a'
            coroutine.yield()
            steps[#steps + 1] = 'b'
            coroutine.yield(1.0)
            steps[#steps + 1] = 'c'
        end)
        got = {}
        local mgr = AppMgr.EventManager
        local function onStart(e) got[#got + 1] = e:GetEventType() == Events.StartApp and 'start' or '?' end
        local function onMsg(e) got[#got + 1] = e.Msg end
        mgr:AddListener(Events.StartApp, onStart)
        mgr:AddListener(Events.ShowUpdateText, onMsg)
        mgr:TriggerEvent(SimpleEventData(Events.StartApp))
        mgr:QueueEvent(MsgEvent('正在更新', Events.ShowUpdateText))
        mgr:RemoveListener(Events.StartApp, onStart)
        mgr:TriggerEvent(SimpleEventData(Events.StartApp))

        fired = {}
        local events = OrinFramework.GameEntry.GetComponent('EventComponent')
        function onFire(sender, e) fired[#fired + 1] = e.Id .. ':' .. e.Data.v .. ':' .. tostring(sender) end
        events:Subscribe(7, onFire)
        events:Fire(7, { v = 'x' }, 'me')
        events:FireNow(7, { v = 'now' }, nil)
    )");
    EXPECT_EQ(Eval("got[1]"), "start");
    EXPECT_EQ(Eval("#got"), "1");
    // FireNow overtook the earlier Fire, so its entry comes first, and its nil sender reads as
    // 'nil'.
    EXPECT_EQ(Eval("fired[1]"), "7:now:nil");
    player.Step(0.1);
    Run("AppMgr.EventManager:Update(0)");
    EXPECT_EQ(Eval("got[2]"), "正在更新");
    EXPECT_EQ(Eval("fired[2]"), "7:x:me");
    Run("OrinFramework.GameEntry.GetComponent('EventComponent'):Unsubscribe(7, onFire)");
    // Four frames of 0.1 have passed by the check below, too few for the one-second wait after
    // 'b'; the twelve that follow add 1.2 seconds and release 'c'.
    player.StepFrames(3, 0.1);
    EXPECT_EQ(Eval("table.concat(steps)"), "ab");
    player.StepFrames(12, 0.1);
    EXPECT_EQ(Eval("table.concat(steps)"), "abc");

    Run("stopped = AppBehaviour.StartCorotuneGlobal(function() while true do ticks = (ticks or 0) + 1 "
        "coroutine.yield() end end)");
    player.StepFrames(2);
    // before is read after the stop, so two more frames must leave ticks equal to it. Stopping nil
    // must be accepted without an error.
    Run("AppBehaviour.StopCorotuneGlobal(stopped) before = ticks AppBehaviour.StopCorotuneGlobal(nil)");
    player.StepFrames(2);
    EXPECT_EQ(Eval("ticks == before"), "true");
}

TEST_F(ScriptReach, SmallUtilitiesAndArgumentShapes) {
    Run(R"(
        leap = Calendar.IsLeapYear(2024) and not Calendar.IsLeapYear(1900)
        feb = Calendar.DaysInMonth(2024, 2)
        grid = Calendar.MonthGrid(2026, 12)  -- 1 December 2026 is a Tuesday
        local d = DatePicker(2024, 1, 31)
        d:AddMonths(1)
        picked = d.Year .. '-' .. d.Month .. '-' .. d.Day
        d:AddDays(1)
        nextDay = d.Month .. '-' .. d.Day
        info = LuaValueInfo.Of({ 1, 2, x = 3 })
        client = SocketClient.New()
        client:Connect(nil, 4000) -- nothing happens, as with an empty host
    )");
    EXPECT_EQ(Eval("leap"), "true");
    EXPECT_EQ(Eval("feb"), "29");
    // Weeks start on Sunday at Lua index 1, so Tuesday is cell 3, and cell 2, before the first
    // day, holds 0.
    EXPECT_EQ(Eval("grid[3] .. ',' .. grid[2]"), "1,0");
    // 31 January plus one month is held to the last day of February, 29 in 2024, and one day more
    // gives 1 March.
    EXPECT_EQ(Eval("picked"), "2024-2-29");
    EXPECT_EQ(Eval("nextDay"), "3-1");
    // Count takes in the keyed entry: 1, 2 and x make 3.
    EXPECT_EQ(Eval("info.TypeName .. info.Count"), "table3");
    EXPECT_EQ(Eval("client:IsConnected()"), "false");
    player.Step();
    EXPECT_EQ(Eval("OrinFramework.GameEntry.Entity:GetEntityGroup('scene').Name"), "scene"); // the start scene's
    EXPECT_EQ(Eval("OrinFramework.GameEntry.Entity:GetEntityGroup('none')"), "nil");
    EXPECT_EQ(Eval("type(ScanCore.CloudTextScan.Init)"), "function");
    EXPECT_EQ(Eval("SDK.SDKWrapper.Instance.IsUseSDKLogin"), "true"); // the desktop answer, read as a property
}

} // namespace
