// The script manager: a start from script bundles on the frame clock, the per-frame driver, stop and
// reload, the developer hooks against content scripts, and the profiler.
#include <gtest/gtest.h>

#include "ScriptHostFixture.h"
#include "app/AppBehaviour.h"
#include "app/startup/AppMgr.h"
#include "engine/resources/AssetBundleWriter.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "script/LuaLooper.h"
#include "script/LuaMgr.h"
#include "script/binding/Stack.h"
#include "main/ShellServices.h"

namespace {

using halvor::LuaMgr;

// Runs a LuaMgr on script bundles and moves time by hand, so that starting, the per-frame calls
// and stopping each fall on a known frame. A test writes Lua sources with Script, packs them with
// BuildPackage, starts the manager, and as a rule steps the player once so that Main runs. Results
// come back in two ways: number globals of the running state, read through Global, and the
// captured infos and errors. The sources must be packed before the start, and some tests go
// through AppMgr instead of owning the manager.
class LuaMgrTest : public ScriptHostTest {
protected:
    // A number global of the running state, or -1.
    double Global(LuaMgr& mgr, const char* name) {
        lua_State* L = mgr.State();
        // No state gives the same -1 as a global that is missing or not a number. The counters in
        // the scripts start at 0, so -1 tells that the chunk never ran, and 0 that it ran but the
        // function was not called.
        if (!L) return -1;
        lua_getglobal(L, name);
        double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1;
        // The manager works on this same state, so the value has to be popped to leave its stack
        // as it was.
        lua_pop(L, 1);
        return value;
    }

    // Writes a small game whose globals count the calls it gets. The counters are set by the body
    // of Main.lua, so running that chunk again puts them back to 0. Main also notes its frame
    // number and prints what its two required modules return.
    void GameScripts() {
        Script("Main.lua", R"(
            local Util = require("Base.Common.Util")
            local Skills = require("Battle.Skill.SkillMgr")
            mainCalls = 0
            updates, lateUpdates, fixedUpdates = 0, 0, 0
            function Main()
                mainCalls = mainCalls + 1
                mainFrame = Engine.Time.frameCount
                print("Main", Util.Name(), Skills.Edition())
            end
            function Update(dt, unscaled) updates = updates + 1 lastDelta = dt end
            function LateUpdate() lateUpdates = lateUpdates + 1 end
            function FixedUpdate(step) fixedUpdates = fixedUpdates + 1 end
        )");
        Script("Base/Common/Util.lua", "return { Name = function() return 'util' end }");
        // Both editions have a module at the same path below their own folder. The require in
        // Main.lua is therefore the same for both, and the printed word tells which folder
        // answered.
        Script("Online/Battle/Skill/SkillMgr.lua", "return { Edition = function() return 'online' end }");
        Script("Morva/Battle/Skill/SkillMgr.lua", "return { Edition = function() return 'morva' end }");
        // The entry of the test engine. It defines a global Main too, so its own counter is what
        // tells this Main from the one in Main.lua.
        Script("Generate.lua", "generated = 0 function Main() generated = generated + 1 end");
    }

    // As a fixture member the player outlives every LuaMgr that is a local of a test body. With
    // the manual clock, time passes only in Step and StepFrames.
    engine::Player player{engine::ClockKind::Manual};
};

TEST_F(LuaMgrTest, StartFromBundlesCallsMainOnceOnTheNextFrame) {
    GameScripts();
    BuildPackage();
    LuaMgr mgr;
    mgr.StartScriptEngine();
    // The bundles are registered at once, Main runs on the frame after.
    EXPECT_EQ(halvor::LuaFileUtils::Instance().SearchBundleCount(), 4u); // lua, base, both editions
    // Not even the body of Main.lua has run yet, otherwise this would be 0.
    EXPECT_EQ(Global(mgr, "mainCalls"), -1);
    EXPECT_EQ(engine::SceneObject::Find("LuaLooper"), nullptr);

    player.Step();
    EXPECT_EQ(Global(mgr, "mainCalls"), 1);
    // No frame has passed since the step, so equal numbers prove that Main ran inside that very
    // frame.
    EXPECT_EQ(Global(mgr, "mainFrame"), static_cast<double>(engine::Time::frameCount()));
    EXPECT_TRUE(Logged("Main\tutil\tonline"));
    ASSERT_NE(engine::SceneObject::Find("LuaLooper"), nullptr);
    ASSERT_NE(mgr.Looper(), nullptr);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();

    // Three updates for these three frames also show that the frame which ran Main called no
    // Update. For the fixed steps, 0.15 / 0.02 is 7.5, so seven whole steps run and 0.01 s is left
    // over.
    player.StepFrames(3, 0.05);
    EXPECT_EQ(Global(mgr, "mainCalls"), 1);
    EXPECT_EQ(Global(mgr, "updates"), 3);
    EXPECT_EQ(Global(mgr, "lateUpdates"), 3);
    EXPECT_NEAR(Global(mgr, "lastDelta"), 0.05, 1e-6);
    // 0.15 s of frames at the default fixed step of 0.02 s.
    EXPECT_EQ(Global(mgr, "fixedUpdates"), 7);
}

TEST_F(LuaMgrTest, OnlyScriptBundleKeysAreRegisteredUnderTheirSearchNames) {
    Script("Main.lua", "function Main() end");
    // Extra files of the index: a bundle in a sub-folder, a damaged one, and keys that are no script bundles.
    engine::AssetBundleWriter writer("lua/sub/x.content");
    writer.Add(engine::AssetType::Text, "Y.lua.bytes", "",
               halvor::ScriptBundleBuilder::EncodeScript({'r', 'e', 't', 'u', 'r', 'n', ' ', '5'}), false);
    auto bytes = writer.Write(halvor::AppConst::AssetBundleHeaderData);
    Write(root_ / "package" / "lua" / "sub" / "x.content", std::string(bytes.begin(), bytes.end()));
    Write(root_ / "package" / "lua" / "broken.content", "not a bundle");
    // This key is below lua/ but does not end in .content, and the next one ends in .content but
    // lies outside lua/. Each fails one half of the filter.
    Write(root_ / "package" / "lua" / "notes.txt", "");
    Write(root_ / "package" / "asset" / "lua.content", "");
    // BuildPackage rewrites lua/ from the sources: keep the extra files aside meanwhile.
    halvor::ScriptBundleBuilder::WriteTo(ScriptsRoot(), root_ / "built");
    std::filesystem::copy(root_ / "built" / "lua" / "lua.content", root_ / "package" / "lua" / "lua.content");
    std::string index;
    for (const char* name :
         {"asset/lua.content", "lua/broken.content", "lua/lua.content", "lua/notes.txt", "lua/sub/x.content"})
        index += std::string(name) + "|0|0\n";
    Write(root_ / "package" / "files.txt", index);
    // Init comes after the index is written, and the start below picks its bundles from that
    // index.
    halvor::ResourceFileMgr::Init();

    LuaMgr mgr;
    mgr.StartScriptEngine();
    auto& loader = halvor::LuaFileUtils::Instance();
    // Five keys are listed, and the two that are no script bundles drop out.
    EXPECT_EQ(loader.SearchBundleCount(), 3u);
    EXPECT_TRUE(loader.HasSearchBundle("lua"));
    // The search name loses the lua/ prefix and the extension, and the folders are joined without
    // a separator: lua/sub/x.content becomes subx.
    EXPECT_TRUE(loader.HasSearchBundle("subx"));
    EXPECT_TRUE(loader.HasSearchBundle("broken")); // registered as missing
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("lua/broken.content"), std::string::npos);
    player.Step();
    // The damaged bundle costs one error line but does not keep the scripts in the good ones from
    // being read.
    EXPECT_TRUE(loader.ReadFile("Main.lua").has_value());
}

TEST_F(LuaMgrTest, ASecondStartWhileRunningIsRefused) {
    GameScripts();
    BuildPackage();
    LuaMgr mgr;
    mgr.StartScriptEngine();
    player.Step();
    lua_State* first = mgr.State();
    mgr.StartScriptEngine();
    mgr.StartTestScriptEngine();
    EXPECT_EQ(mgr.State(), first);
    player.StepFrames(2);
    EXPECT_EQ(Global(mgr, "mainCalls"), 1);
    // Generate.lua was never loaded, so the refused test start did not touch the running state.
    EXPECT_EQ(Global(mgr, "generated"), -1);
    // Two frames give two updates. A second looper on the same state would have made it four.
    EXPECT_EQ(Global(mgr, "updates"), 2);
    // Stopped, it starts again with a fresh state.
    mgr.StopScriptEngine();
    mgr.StartScriptEngine();
    // The pointer is not compared with the first one, because a new state may be allocated at the
    // old address.
    EXPECT_NE(mgr.State(), nullptr);
}

TEST_F(LuaMgrTest, TheMorvaEditionReadsItsOwnBundles) {
    GameScripts();
    BuildPackage();
    // The edition is chosen before the start, because a module that was already required stays
    // loaded when the edition changes later.
    halvor::AppMgr::SetIsMorva(true);
    LuaMgr mgr;
    mgr.StartScriptEngine();
    player.Step();
    EXPECT_TRUE(Logged("Main\tutil\tmorva"));
}

TEST_F(LuaMgrTest, StopDestroysTheLooperAndTheStateAndDropsTheBundles) {
    GameScripts();
    BuildPackage();
    LuaMgr mgr;
    mgr.StartScriptEngine();
    player.Step();
    ASSERT_NE(mgr.Looper(), nullptr);
    mgr.StopScriptEngine();
    EXPECT_EQ(mgr.State(), nullptr);
    EXPECT_EQ(halvor::LuaFileUtils::Instance().SearchBundleCount(), 0u);
    // The state and the bundles are gone as soon as the stop returns, while the looper object is
    // looked for only after one more frame.
    player.Step();
    EXPECT_EQ(engine::SceneObject::Find("LuaLooper"), nullptr);
    mgr.StopScriptEngine(); // twice is harmless
    mgr.Destroy();
}

// Closing the state while one of its functions is on the call stack would pull it away from under
// the running code. The stop asked for inside Update must therefore wait until that call has
// returned. The loop allocates a thousand strings after the stop to show that the state still
// works.
TEST_F(LuaMgrTest, AScriptStoppingItsOwnEngineFinishesItsCallFirst) {
    Script("Main.lua", R"(
        function Main() end
        function Update()
            AppMgr.Despose()
            -- The state is still there for the rest of this call.
            local t = {}
            for i = 1, 1000 do t[i] = tostring(i) end
            print("after the stop " .. #t)
        end
    )");
    BuildPackage();
    halvor::RegisterScriptServices();
    halvor::AppMgr::StartScript();
    auto* mgr = dynamic_cast<LuaMgr*>(halvor::AppMgr::ScriptManager());
    ASSERT_NE(mgr, nullptr);
    player.Step(); // Main
    player.Step(); // Update stops the engine from inside
    EXPECT_TRUE(Logged("after the stop 1000"));
    // The manager object itself survives Despose, so the pointer can still be asked. The state was
    // closed within the same step.
    EXPECT_EQ(mgr->State(), nullptr);
    player.StepFrames(2);
    // One line after two more frames means that Update was not called again.
    EXPECT_EQ(CountLogged("after the stop 1000"), 1);
    EXPECT_EQ(engine::SceneObject::Find("LuaLooper"), nullptr);
}

TEST_F(LuaMgrTest, StoppingBeforeTheBundlesAreDoneNeverRunsMain) {
    GameScripts();
    BuildPackage();
    {
        LuaMgr mgr;
        // The manager is destroyed at the end of this scope while Main is still due on the next
        // frame. What is pending must not reach the dead object when the player steps.
        mgr.StartScriptEngine();
    }
    player.StepFrames(2);
    EXPECT_FALSE(Logged("Main\tutil\tonline"));
    EXPECT_EQ(engine::SceneObject::Find("LuaLooper"), nullptr);
}

TEST_F(LuaMgrTest, ReloadDropsTheBundlesSoLaterRequiresFail) {
    GameScripts();
    Script("Battle/Late/Module.lua", "return 7");
    BuildPackage();
    LuaMgr mgr;
    mgr.StartScriptEngine();
    player.Step();
    mgr.Reload();
    EXPECT_EQ(halvor::LuaFileUtils::Instance().SearchBundleCount(), 0u);
    EXPECT_FALSE(halvor::LuaFileUtils::Instance().beZip());
    // The start read Main.lua from a bundle. With the bundles dropped and beZip off it cannot be
    // opened, and the failure arrives as an error line.
    mgr.DoFile("Main.lua");
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("cannot open Main.lua"), std::string::npos);
}

TEST_F(LuaMgrTest, TestEngineRunsGenerateWithoutALooper) {
    GameScripts();
    BuildPackage();
    LuaMgr mgr;
    mgr.StartTestScriptEngine();
    player.StepFrames(2);
    EXPECT_EQ(Global(mgr, "generated"), 1);
    // Main.lua was not loaded at all: the test engine has Generate.lua as its only entry, and
    // without a looper nothing is called per frame.
    EXPECT_EQ(Global(mgr, "mainCalls"), -1);
    EXPECT_EQ(mgr.Looper(), nullptr);
}

TEST_F(LuaMgrTest, DebugModeReadsTheScriptFoldersWithoutBundles) {
    // The key is set before the manager is constructed, since beZip is already checked between
    // construction and start.
    engine::Preferences::SetInt(halvor::AppConst::_DebugModeKey, 1);
    GameScripts();
    BuildPackage(); // present, yet not registered in debug mode
    // The development folders live below the application data path.
    std::filesystem::create_directories(root_ / "app" / "Codes");
    std::filesystem::copy(ScriptsRoot(), root_ / "app" / "Codes" / "LuaScripts",
                          std::filesystem::copy_options::recursive);
    LuaMgr mgr;
    EXPECT_FALSE(halvor::LuaFileUtils::Instance().beZip());
    mgr.StartScriptEngine();
    // Debug mode completes at once.
    EXPECT_EQ(Global(mgr, "mainCalls"), 1);
    EXPECT_EQ(halvor::LuaFileUtils::Instance().SearchBundleCount(), 0u);
    EXPECT_TRUE(Logged("Main\tutil\tonline"));
    halvor::AppMgr::SetIsMorva(true);
    // Swaps the edition folder in the search paths instead of adding a second one, as the two
    // counts at the end check. Modules already required are kept by Lua, so only later requires
    // see the change.
    mgr.ChangeLuaSearchPath();
    mgr.DoFile("Main.lua");
    mgr.DoGlobalFun("Main");
    EXPECT_TRUE(Logged("Main\tutil\tonline")); // the module was loaded already
    const auto& paths = halvor::LuaFileUtils::Instance().SearchPaths();
    EXPECT_EQ(std::count(paths.begin(), paths.end(), halvor::LuaConst::morvaLuaDir()), 1);
    EXPECT_EQ(std::count(paths.begin(), paths.end(), halvor::LuaConst::onlineLuaDir()), 0);
}

TEST_F(LuaMgrTest, GlobalFunctionsAndCallFunction) {
    Script("Main.lua", R"(
        function Main() end
        function Greet(name) print("hello " .. name) end
        function Many(a, b, c, d) print(tostring(a) .. "," .. tostring(b) .. "," .. tostring(c) .. "," .. tostring(d)) end
        function Shapes(t, s, f) print("shapes " .. t.k .. " " .. #s .. " " .. f()) end
    )");
    BuildPackage();
    LuaMgr mgr;
    mgr.StartScriptEngine();
    player.Step();
    mgr.DoGlobalFunOneParam("Greet", "Aren");
    EXPECT_TRUE(Logged("hello Aren"));
    mgr.CallFunction("Many",
                     {LuaMgr::Arg{1.5}, LuaMgr::Arg{std::string("x")}, LuaMgr::Arg{true}, LuaMgr::Arg{nullptr}});
    // A null argument becomes nil and keeps its place in the argument list.
    EXPECT_TRUE(Logged("1.5,x,true,nil"));
    // From a script, tables and functions pass as they are and strings keep their NUL bytes.
    halvor::lua::PushValue<LuaMgr*>(mgr.State(), &mgr);
    lua_setglobal(mgr.State(), "mgr");
    ASSERT_EQ(
        luaL_dostring(mgr.State(), R"(mgr:CallFunction("Shapes", { { k = "v" }, "a\0b", function() return "f" end }))"),
        0)
        << lua_tostring(mgr.State(), -1);
    // The middle number is the length of "a\0b". It is 3 only if the string was passed with its
    // length, as a C string would end after one character.
    EXPECT_TRUE(Logged("shapes v 3 f"));
    // A missing function is skipped with one error line, whether a script or the shell asks.
    size_t before = errors.size();
    // The result 0 shows that the missing function raises no Lua error in the calling script.
    ASSERT_EQ(luaL_dostring(mgr.State(), R"(mgr:CallFunction("NoSuchFunction", { 1 }))"), 0)
        << lua_tostring(mgr.State(), -1);
    ASSERT_EQ(errors.size(), before + 1);
    EXPECT_EQ(errors.back(), "Lua function NoSuchFunction not exists");
    mgr.DoGlobalFun("NoSuchFunction");
    ASSERT_EQ(errors.size(), before + 2);
    EXPECT_NE(errors.back().find("NoSuchFunction"), std::string::npos);
}

TEST_F(LuaMgrTest, DeveloperHooksRunAgainstContentScripts) {
    Script("Main.lua", R"(
        logged = {}
        function Log(text) logged[#logged + 1] = text print("Log: " .. text) end
        function Main() end
    )");
    // Takes the place of the memory module and prints its arguments, so the checks below can read
    // exactly what the hooks passed.
    Script("MemoryReferenceInfo.lua", R"(
        local M = { m_cMethods = {} }
        function M.m_cMethods.DumpMemorySnapshot(folder, tag, max)
            print("snapshot " .. folder .. " " .. tag .. " " .. max)
        end
        function M.m_cMethods.DumpMemorySnapshotComparedFile(folder, tag, max, a, b)
            print("compare " .. folder .. " " .. tag .. " " .. max .. " " .. a .. " " .. b)
        end
        return M
    )");
    BuildPackage();
    LuaMgr mgr;
    mgr.StartScriptEngine();
    player.Step();

    mgr.GC();
    bool printed = false;
    // The figures in this line vary from run to run, so only its start and the separator are
    // matched.
    for (auto& line : infos)
        printed = printed || (line.rfind("kkkkkk1 : ", 0) == 0 && line.find(" ,") != std::string::npos);
    EXPECT_TRUE(printed);
    mgr.PrintLua();
    bool viaLog = false;
    // PrintLua goes through the script's global Log, which adds the "Log: " prefix. GC writes its
    // line without it.
    for (auto& line : infos) viaLog = viaLog || line.rfind("Log: kkkkkk1 : ", 0) == 0;
    EXPECT_TRUE(viaLog);
    mgr.RecordLua(true);
    mgr.RecordLua(false);
    // Compares the two snapshots taken just before: true recorded under the tag -Before, false
    // under -After, and both tags return inside the file names.
    mgr.CompareLua();
    EXPECT_TRUE(Logged("snapshot ./ -Before -1"));
    EXPECT_TRUE(Logged("snapshot ./ -After -1"));
    EXPECT_TRUE(Logged("compare ./ Compared -1 ./LuaMemRefInfo-All-[-Before].txt ./LuaMemRefInfo-All-[-After].txt"));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(LuaMgrTest, HookErrorsAreReportedUnderTheHooksChunkName) {
    Script("Main.lua", "function Main() end");
    BuildPackage();
    LuaMgr mgr;
    mgr.StartScriptEngine();
    player.Step();
    mgr.PrintLua(); // no global Log in this content
    // Exactly one line: the failing hook is reported once and its error does not leave the call.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.back().find("LuaState.cs"), std::string::npos);
    mgr.RecordLua(true); // no MemoryReferenceInfo either
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors.back().find("MemoryReferenceInfo"), std::string::npos);
}

TEST_F(LuaMgrTest, ProfilerAttachesOnceAndDetachesOnce) {
    Script("Main.lua",
           "function Main() end function Work() local s = 0 for i = 1, 5000 do s = s + math.sqrt(i) end return s end");
    BuildPackage();
    LuaMgr mgr;
    mgr.DetachProfiler(); // without a state or a profiler: nothing
    mgr.StartScriptEngine();
    player.Step();
    // There is a state now but no profiler attached, so this must print no report either.
    mgr.DetachProfiler();
    mgr.AttachProfiler();
    mgr.AttachProfiler(); // already attached: nothing
    mgr.DoGlobalFun("Work");
    mgr.DetachProfiler();
    mgr.DetachProfiler();
    int reports = 0;
    for (auto& line : infos) reports += line.rfind("LuaProfiler calls:", 0) == 0;
    // Two attaches and four detaches leave a single report, printed by the one detach that found a
    // profiler.
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(LuaMgrTest, RoutinesResumeOnTheFrameClock) {
    Script("Main.lua", R"(
        steps = {}
        function Main()
            coroutine.start(function()
                steps[#steps + 1] = "start"
                coroutine.step()
                steps[#steps + 1] = "frame"
                coroutine.wait(0.5)
                steps[#steps + 1] = "half"
                error("routine failed")
            end)
        end
        function Steps() return table.concat(steps, ",") end
    )");
    BuildPackage();
    LuaMgr mgr;
    mgr.StartScriptEngine();
    // This frame runs Main, and the routine goes on at once up to its first coroutine.step.
    player.Step(0.1);
    auto steps = [&] {
        lua_State* L = mgr.State();
        lua_getglobal(L, "Steps");
        lua_call(L, 0, 1);
        // Copied before the pop, because Lua owns the characters and may free them once the value
        // is off the stack.
        std::string s = lua_tostring(L, -1);
        lua_pop(L, 1);
        return s;
    };
    EXPECT_EQ(steps(), "start");
    player.Step(0.1);
    EXPECT_EQ(steps(), "start,frame");
    // The wait began in the previous frame. Four frames make 0.4 s, still short of 0.5, and the
    // fifth one completes it.
    player.StepFrames(4, 0.1);
    EXPECT_EQ(steps(), "start,frame");
    player.Step(0.1);
    EXPECT_EQ(steps(), "start,frame,half");
    ASSERT_FALSE(errors.empty());
    // An error inside a resumed routine ends up in the error log and does not break the player's
    // step.
    EXPECT_NE(errors.back().find("routine failed"), std::string::npos);
}

TEST_F(LuaMgrTest, TheApplicationManagerStartsAndStopsTheScripts) {
    GameScripts();
    BuildPackage();
    halvor::RegisterScriptServices();
    halvor::AppMgr::StartScript();
    auto* mgr = dynamic_cast<LuaMgr*>(halvor::AppMgr::ScriptManager());
    ASSERT_NE(mgr, nullptr);
    player.Step();
    EXPECT_EQ(Global(*mgr, "mainCalls"), 1);
    halvor::AppMgr::Despose();
    EXPECT_EQ(mgr->State(), nullptr);
}

TEST_F(LuaMgrTest, TheBootedShellRunsMainTwoFramesAfterTheResourcesAndOneFrameAfterTheBundles) {
    GameScripts();
    BuildPackage();
    halvor::RegisterScriptServices();
    engine::SceneObject::Create("App")->AddComponent<halvor::AppBehaviour>();
    player.Step(); // the start event: resources ready, the script start is two frames away
    // The second of these frames starts the scripts, which registers the four bundles. Main is
    // still one frame away, so it runs in the fourth frame after the boot began.
    player.StepFrames(2);
    auto* mgr = dynamic_cast<LuaMgr*>(halvor::AppMgr::ScriptManager());
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(halvor::LuaFileUtils::Instance().SearchBundleCount(), 4u);
    EXPECT_EQ(Global(*mgr, "mainCalls"), -1);
    player.Step();
    EXPECT_EQ(Global(*mgr, "mainCalls"), 1);
    player.StepFrames(5);
    EXPECT_EQ(Global(*mgr, "mainCalls"), 1);
    // Again one Update for each frame after Main, none for the frame of Main itself.
    EXPECT_EQ(Global(*mgr, "updates"), 5);
    halvor::AppMgr::Despose();
    EXPECT_EQ(mgr->State(), nullptr);
}

} // namespace
