// Scripts ask the dev server's address page for the content server through HotfixHelper and read the
// hot update's states.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ContentServer.h"
#include "ScriptTestSupport.h"
#include "app/AppConst.h"
#include "app/startup/AppMgrBindings.h"
#include "engine/io/HttpRequest.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "framework/GameEntry.h"
#include "framework/WebRequestComponent.h"
#include "hotupdate/HotfixHelper.h"
#include "script/ScriptRuntime.h"
#include "script/bindings/Bindings.h"

namespace {

class HotfixBindingsTest : public ScriptTest {
protected:
    HotfixBindingsTest() : server_(halvor::ContentServer::Options{}) {
        halvor::RegisterBindings(L());
        halvor::ScriptRuntime::Install(L());
        object_ = engine::SceneObject::Create("GameFramework");
        object_->AddComponent<halvor::OrinFramework::WebRequestComponent>();
        halvor::OrinFramework::GameEntry::InitComponents();
        player_.Step(0.01); // the web request agents are made when the component first runs
        server_.Start();
        halvor::AppConst::SetHotFixUrl(server_.RootUrl() + "mvfix.ashx");
        halvor::HotfixHelper::ForceUpdate = false;
        halvor::HotfixHelper::HotFixUrl.clear();
    }
    ~HotfixBindingsTest() override {
        engine::SceneObject::DestroyImmediate(object_);
        halvor::OrinFramework::GameEntry::InitComponents();
        engine::HttpRequest::Shutdown();
        halvor::AppConst::ResetForTests();
    }
    // Runs the lookup from Lua and steps frames until its callback ran.
    void Lookup() {
        Run("answered = nil; HotfixHelper.GetHotfixUrl(1027, 5, function(ok) answered = ok end)");
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Eval("answered") == "nil" && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            player_.Step(0.01);
        }
    }

    engine::Player player_{engine::ClockKind::Manual};
    engine::SceneObject* object_ = nullptr;
    halvor::ContentServer server_;
};

TEST_F(HotfixBindingsTest, ScriptsFindTheContentServerOrAForcedUpdate) {
    Lookup();
    EXPECT_EQ(Eval("answered"), "true");
    EXPECT_EQ(Eval("HotfixHelper.HotFixUrl"), server_.RootUrl());
    EXPECT_EQ(Eval("HotfixHelper.ForceUpdate"), "false");

    server_.SetForceUpdate(true);
    Lookup();
    EXPECT_EQ(Eval("HotfixHelper.ForceUpdate"), "true");
    server_.SetForceUpdate(false);
    Lookup();
    EXPECT_EQ(Eval("HotfixHelper.ForceUpdate"), "false"); // any other answer clears it
}

TEST_F(HotfixBindingsTest, AFailedLookupKeepsWhatWasKnown) {
    Lookup();
    server_.Stop();
    Lookup();
    EXPECT_EQ(Eval("answered"), "false");
    EXPECT_EQ(Eval("HotfixHelper.HotFixUrl"), server_.RootUrl());
}

TEST_F(HotfixBindingsTest, ScriptsReadTheUpdateStates) {
    EXPECT_EQ(Eval("Hotfixer.CheckState.NeedUpdate"), "6");
    EXPECT_EQ(Eval("Hotfixer.UpdateState.UpdateSuccess"), "5");
    EXPECT_EQ(Eval("Hotfixer.MoveEventArg.Progress"), "2");
    EXPECT_EQ(Eval("Hotfixer.CompletedEventArg.SaveVersionFail"), "3");
}

} // namespace

// The address scripts get from the application manager: the looked-up one, or nothing once the
// address page asked for an application update.
TEST_F(HotfixBindingsTest, AppMgrGivesScriptsTheAddressUnlessAnApplicationUpdateWasDemanded) {
    halvor::BindAppMgr(L());
    Lookup();
    EXPECT_EQ(Eval("AppMgr.GetHotfixUrl()"), server_.RootUrl());
    server_.SetForceUpdate(true);
    Lookup();
    EXPECT_EQ(Eval("AppMgr.GetHotfixUrl()"), "");
    EXPECT_EQ(Eval("HotfixHelper.HotFixUrl ~= ''"), "true"); // the stored address is not what scripts get
}
