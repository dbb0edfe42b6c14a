// The asset side plugged into the shell: the application manager creates the asset bundle manager at
// start, initialises it from the packaged sample content on the start event and clears it at quit.
#include <chrono>
#include <thread>

#include "ContentBuilder.h"
#include "app/AppBehaviour.h"
#include "app/EventManager.h"
#include "app/Events.h"
#include "app/app_fixture.h"
#include "assets/AssetBundleCache.h"
#include "assets/AssetBundleMgr.h"
#include "main/ShellServices.h"
#include "engine/scene/Player.h"
#include "engine/scene/Prefab.h"

namespace {

using halvor::AppMgr;

class AssetServicesTest : public apptest::Device {
protected:
    void SetUp() override {
        Device::SetUp();
        halvor::Settings::Current().analyticsHost = "http://127.0.0.1:1"; // step reports go nowhere
        UseSdk(std::make_unique<apptest::ChannelSdk>("PC", 40001));
        halvor::content::BuildContent(std::filesystem::path(HALVOR_SOURCE_DIR) / "content" / "sample",
                                      root_ / "package", 1);
        player_ = std::make_unique<engine::Player>(engine::ClockKind::Manual);
    }
    void TearDown() override {
        player_.reset();
        halvor::AssetBundleCache::Clear();
        engine::AssetBundle::UnloadAllAssetBundles(true);
        Device::TearDown();
    }
    std::unique_ptr<engine::Player> player_;
};

TEST_F(AssetServicesTest, TheShellRunsOnTheSampleContent) {
    halvor::RegisterAssetServices();
    engine::SceneObject::Create("App")->AddComponent<halvor::AppBehaviour>();
    int inited = 0;
    AppMgr::EventManager().AddListener(halvor::Events::ResourceMgrInited,
                                       halvor::EventHandler([&](halvor::EventArg) { ++inited; }));
    auto* mgr = dynamic_cast<halvor::AssetBundleMgr*>(AppMgr::ResourceMgr());
    ASSERT_NE(mgr, nullptr);
    player_->Step(); // the start event: the manager reads the packaged manifest
    ASSERT_EQ(inited, 1);
    EXPECT_TRUE(mgr->HaveBundle("base_prefabs_gameinitview.content"));

    auto view = mgr->LoadAssetBundle("base_prefabs_gameinitview.content");
    ASSERT_TRUE(view);
    engine::SceneObject* screen = engine::Instantiate(view->LoadAsset<engine::Prefab>("GameInitView").get());
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(screen->transform()->Find("Progress/Fill"), nullptr);

    // Over several frames, on the root behaviour's routines, with its dependency.
    std::shared_ptr<engine::AssetBundle> material;
    mgr->GetAssetBundleAsync("base_materials_logo.content",
                             halvor::AssetBundleMgr::BundleAction([&](auto b) { material = b; }));
    for (int i = 0; i < 2000 && !material; ++i) {
        player_->Step();
        if (!material) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(material);
    EXPECT_TRUE(halvor::AssetBundleCache::IsInCache("base_textures_logo.content"));

    AppMgr::Despose(); // at quit every bundle goes
    EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
}

} // namespace
