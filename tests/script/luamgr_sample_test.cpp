// The sample game: its content built by the content tool (bundles and script bundles), the shell
// booted on it with the asset and script services, and the sample's Main doing what it logs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "ContentBuilder.h"
#include "ScriptBundleCommand.h"
#include "GameServer.h"
#include "ScriptHostFixture.h"
#include "app/AppBehaviour.h"
#include "app/startup/AppMgr.h"
#include "main/ShellServices.h"
#include "engine/platform/Input.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/uikit/Canvas.h"
#include "engine/uikit/EventSystem.h"
#include "engine/uikit/RectTransform.h"
#include "framework/EntityComponent.h"
#include "framework/EventComponent.h"
#include "framework/GameEntry.h"
#include "framework/ObjectPoolComponent.h"
#include "framework/ResourceLoadComponent.h"
#include "framework/TimerComponent.h"

namespace {

namespace fw = halvor::OrinFramework;

class SampleGameTest : public ScriptHostTest {
protected:
    bool LoggedStarting(const std::string& prefix) const {
        std::lock_guard lock(logLock_);
        for (auto& line : infos)
            if (line.rfind(prefix, 0) == 0) return true;
        return false;
    }
};

TEST_F(SampleGameTest, MainRunsFromTheBuiltScriptBundles) {
    const auto package = root_ / "package";
    halvor::content::BuildContent(std::filesystem::path(HALVOR_SOURCE_DIR) / "content" / "sample", package, 1);
    ASSERT_EQ(
        halvor::content::BuildScriptBundles(std::filesystem::path(HALVOR_SOURCE_DIR) / "content" / "sample", package),
        5);
    // The sample talks to a game server when the demo names its port.
    halvor::GameServer server;
    ::setenv("HALVOR_DEMO_GAME_PORT", std::to_string(server.Start()).c_str(), 1);

    // In an editor the shell keeps its log on after start-up, whatever the channel.
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxEditor);
    engine::Player player(engine::ClockKind::Manual);
    halvor::RegisterShellServices();
    halvor::AppMgr::SetUpdateDriver({}); // the packaged content as it is: no content server here
    engine::SceneObject* framework = engine::SceneObject::Create("GameFramework");
    framework->AddComponent<fw::EventComponent>();
    framework->AddComponent<fw::ObjectPoolComponent>();
    framework->AddComponent<fw::ResourceLoadComponent>();
    framework->AddComponent<fw::EntityComponent>()->SetRootInstance(framework->transform());
    framework->AddComponent<fw::TimerComponent>();
    auto* events = engine::SceneObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
    engine::SceneObject::Create("App")->AddComponent<halvor::AppBehaviour>();
    player.StepFrames(240, 1.0 / 60);
    // The game screen's button answers a click.
    engine::ui::Canvas::ForceUpdateCanvases();
    engine::SceneObject* start = engine::SceneObject::Find("GameScreen/Start");
    ASSERT_NE(start, nullptr);
    auto corners = engine::ui::RectTransform::Of(start)->GetWorldCorners();
    const engine::Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    events->PointerDown(centre);
    events->PointerUp(centre);
    // Bundles and assets decode on the thread pool and the connection runs on its own thread, so the
    // entity and the echo arrive after some real time too.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!(Logged("entity: hidden, active false") && Logged("net: the server echoed {\"hello\":\"Aren\"}")) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        player.Step(1.0 / 60);
    }

    EXPECT_TRUE(LoggedStarting("Main: sample game starting, edition Online"));
    EXPECT_TRUE(LoggedStarting("cjson: {")); // key order is cjson's
    EXPECT_TRUE(Logged("lpeg: hp:120 mp:45 name:Aren"));
    EXPECT_TRUE(Logged("pb: 你好, Halvor 3"));
    EXPECT_TRUE(LoggedStarting("GameStart: Online edition"));
    EXPECT_TRUE(LoggedStarting("resource: base_text_tips.content opened; first tip: 正在检查资源更新"));
    EXPECT_TRUE(LoggedStarting("entity: shown Hero with the first hero children 2"));
    EXPECT_TRUE(Logged("entity: hidden, active false"));
    EXPECT_TRUE(LoggedStarting("net: connected to 127.0.0.1:"));
    EXPECT_TRUE(Logged("net: the server echoed {\"hello\":\"Aren\"}"));
    EXPECT_TRUE(LoggedStarting("timer: tick 3"));
    EXPECT_TRUE(Logged("routine: ten frames after that"));
    EXPECT_TRUE(LoggedStarting("Update: 60 frames"));
    EXPECT_TRUE(Logged("ui: camp widgets shown"));
    EXPECT_TRUE(Logged("ui: game screen shown"));
    EXPECT_TRUE(Logged("ui: Start clicked 1"));
    EXPECT_TRUE(Logged("ui: widget screen shown")); // the click opens the list, pages and joystick
    EXPECT_NE(engine::SceneObject::Find("WidgetScreen/List/Content/0"), nullptr); // views are named by entry
    // The world under the game screen: its camera, the grass batch, and the hero walked into the fog.
    EXPECT_NE(engine::SceneObject::Find("WorldScene/Camera"), nullptr);
    EXPECT_TRUE(Logged("world: scene shown with 600 blades of grass"));
    EXPECT_TRUE(LoggedStarting("world: the hero walked in, fog opened "));
    // D shows the debugging window and hides it again.
    engine::SceneObject* world = engine::SceneObject::Find("WorldScene");
    ASSERT_NE(world, nullptr);
    engine::Transform* found = world->transform()->Find("Debugger"); // hidden, so out of reach of Find
    ASSERT_NE(found, nullptr);
    engine::SceneObject* debugger = found->sceneObject();
    EXPECT_FALSE(debugger->activeSelf());
    for (bool shown : {true, false}) {
        engine::Input::PressKey(engine::KeyCode::D);
        player.StepFrames(2, 1.0 / 60);
        EXPECT_EQ(debugger->activeSelf(), shown);
    }
    EXPECT_TRUE(Logged("world: debugging window shown"));
    EXPECT_TRUE(Logged("world: debugging window hidden"));
    {
        std::lock_guard lock(logLock_);
        for (auto& e : errors)
            if (e.find("com.varo.game.MainActivity") == std::string::npos) ADD_FAILURE() << e; // no Android host here
    }
    halvor::AppMgr::Despose();
    ::unsetenv("HALVOR_DEMO_GAME_PORT");
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
}

} // namespace
