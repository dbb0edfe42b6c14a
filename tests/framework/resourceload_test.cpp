// The resource load component on built content: bundle tasks with dependencies and the references
// they take, a bundle opened once for two requests, the per-frame budget of success callbacks, the
// asset stage, and the failures that log without calling back.
#include "engine/scene/Prefab.h"
#include "engine/resources/Sprite.h"
#include "framework/LoadResourceAgent.h"
#include "resourceload_fixture.h"

namespace loadtest {
namespace {

// Runs the loader on a small chain of content in which a prefab uses a material and the material
// uses a texture, plus a text file that stands alone. Each test queues requests, steps frames
// until a callback or a log line shows the outcome, and then compares reference counts, queue
// lengths and logged lines. Callbacks run during frames, not inside the request, so a test has to
// step before it can expect a result. The expected counts build on each other: one load gives
// every bundle of the chain one reference, and later tests show what further loads add.
constexpr const char* P = "base_prefabs_p.content";
// Bundle names follow from the source path: lower case, with slashes turned into underscores and
// the ending replaced, so Base/Materials/D1.mat becomes base_materials_d1.content.
constexpr const char* D1 = "base_materials_d1.content";
constexpr const char* D2 = "base_textures_d2.content";

class ResourceLoadTest : public LoadingFixture {
protected:
    // The sources are written before Start because Start builds them. The path fields create the
    // dependencies: P names D1.mat, and D1.mat names D2.png, so P depends on both bundles although
    // it mentions only one.
    void SetUp() override {
        LoadingFixture::SetUp();
        WritePng("Base/Textures/D2.png");
        Write("Base/Materials/D1.mat", R"({"shader":"s","textures":{"_MainTex":{"path":"Base/Textures/D2.png"}}})");
        Write("Base/Prefabs/P.prefab",
              R"({"name":"P","components":[{"type":"Any","fields":{"mat":{"path":"Base/Materials/D1.mat"}}}]})");
        Write("Base/Texts/Note.txt", "hello");
        Start();
    }
    // Loads P and waits for its callback.
    engine::AssetPtr LoadP() {
        // Stays null if the callback does not come within the frame limit; the expectation below
        // then fails, but the caller goes on with the null asset.
        engine::AssetPtr got;
        bool called = false;
        loader_->Load("Base/Prefabs/P", P, halvor::OrinFramework::LoadObjectCallback([&](engine::AssetPtr asset) {
                          got = asset;
                          called = true;
                      }));
        EXPECT_TRUE(StepUntil([&] { return called; }));
        return got;
    }
};

// The event count is the number of success callbacks allowed per frame, which the test with
// twenty-five tasks relies on.
TEST_F(ResourceLoadTest, TwentyBundleAgentsAndTenAssetAgents) {
    EXPECT_EQ(loader_->LoadResourceAgentCount(), 20);
    EXPECT_EQ(loader_->LoadEventCount(), 20);
    EXPECT_EQ(loader_->BundleTaskPool().TotalAgentCount(), 20);
    EXPECT_EQ(loader_->AssetTaskPool().TotalAgentCount(), 10);
}

TEST_F(ResourceLoadTest, LoadOpensTheDependenciesFirstAndHandsOverTheObject) {
    // The manifest must list the indirect dependency D2 as well, or the reference counts below
    // would have no basis.
    ASSERT_EQ(mgr_->AssetBundleManifest()->GetAllDependencies(P), (std::vector<std::string>{D1, D2}));
    engine::AssetPtr asset = LoadP();
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->type(), engine::AssetType::Prefab);
    EXPECT_EQ(asset->name(), "P");
    EXPECT_EQ(Refs(D1), 1);
    EXPECT_EQ(Refs(D2), 1);
    EXPECT_EQ(Refs(P), 1);
    // Giving back the single reference removes P from the cache and, with it, the dependencies
    // that nothing else holds.
    mgr_->UnloadAsset("Base/Prefabs/P", 1);
    EXPECT_EQ(Refs(P), NotCached);
    EXPECT_EQ(Refs(D1), NotCached);
    EXPECT_EQ(Refs(D2), NotCached);
    EXPECT_EQ(ErrorCount(), 0);
}

// The first load leaves each dependency at 1. The second, with P already cached, adds two to each,
// so they end at 3 while P itself ends at 2. A caller that balances loads and unloads by P's count
// alone should know that the dependencies count differently.
TEST_F(ResourceLoadTest, LoadingAgainWhileCachedCountsTheDependenciesTwice) {
    LoadP();
    LoadP();
    EXPECT_EQ(Refs(P), 2);
    EXPECT_EQ(Refs(D1), 3);
    EXPECT_EQ(Refs(D2), 3);
}

// Each request queues a task for P and one for each dependency, six in all. After one frame only
// the first D1 and D2 tasks have started, which leaves four waiting. The counts at the end equal
// those of two loads made one after the other.
TEST_F(ResourceLoadTest, TwoLoadsInOneFrameOpenTheBundleOnce) {
    int calls = 0;
    loader_->Load("Base/Prefabs/P", P,
                  halvor::OrinFramework::LoadObjectCallback([&](engine::AssetPtr asset) { calls += asset ? 1 : 0; }));
    loader_->Load("Base/Prefabs/P", P,
                  halvor::OrinFramework::LoadObjectCallback([&](engine::AssetPtr asset) { calls += asset ? 1 : 0; }));
    Step();
    EXPECT_EQ(halvor::OrinFramework::LoadResourceAgent::LoadingResourceNames().count(P), 0u); // waits for D1, D2
    EXPECT_EQ(loader_->BundleTaskPool().WaitingTaskCount(), 4); // both main tasks and the second pair
    ASSERT_TRUE(StepUntil([&] { return calls == 2; }));
    // Opening the same bundle a second time while it is still open would show up here as a load
    // failure.
    EXPECT_EQ(LogContaining("OnLoadAssetFailure"), 0);
    EXPECT_EQ(Refs(P), 2);
    EXPECT_EQ(Refs(D1), 3);
    EXPECT_EQ(Refs(D2), 3);
    EXPECT_TRUE(halvor::OrinFramework::LoadResourceAgent::LoadingResourceNames().empty());
}

TEST_F(ResourceLoadTest, TwentyFiveFinishedTasksCallBackTwentyThisFrameAndFiveTheNext) {
    // D2 is opened beforehand so that the later tasks need no file access and can finish within a
    // single frame.
    bool warm = false;
    loader_->PreloadAssetBundle(D2, halvor::OrinFramework::LoadNameCallback([&](const std::string&) { warm = true; }));
    ASSERT_TRUE(StepUntil([&] { return warm; }));
    std::vector<std::string> names;
    for (int i = 0; i < 25; ++i)
        loader_->PreloadAssetBundle(
            D2, halvor::OrinFramework::LoadNameCallback([&](const std::string& name) { names.push_back(name); }));
    Step();
    EXPECT_EQ(names.size(), 20u);
    // Twenty callbacks made and five queued add up to 25, so all tasks finished in this frame
    // although there are only twenty agents. The limit seen here is the callback budget, not the
    // number of agents.
    EXPECT_EQ(loader_->LoadEventQueueCount(), 5);
    Step();
    EXPECT_EQ(names.size(), 25u);
    EXPECT_EQ(names.front(), D2);
    // One reference from the warming preload and one from each of the 25 others.
    EXPECT_EQ(Refs(D2), 26);
}

TEST_F(ResourceLoadTest, PreloadAssetHandsOverTheLoadedObjectsName) {
    std::string got;
    // The bundle name comes first here and the asset name second, the reverse of Load.
    loader_->PreloadAsset("base_texts_note.content", "Note",
                          halvor::OrinFramework::LoadNameCallback([&](const std::string& name) { got = name; }));
    ASSERT_TRUE(StepUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got, "Note");
}

TEST_F(ResourceLoadTest, LoadSpriteTakesTheSpriteFromTheOpenBundle) {
    std::shared_ptr<engine::Sprite> sprite;
    loader_->LoadSprite("D2", D2, halvor::OrinFramework::LoadSpriteCallback([&](std::shared_ptr<engine::Sprite> s) {
                            sprite = std::move(s);
                        }));
    ASSERT_TRUE(StepUntil([&] { return sprite != nullptr; }));
    // The whole texture, at the default size used by WritePng.
    EXPECT_EQ(sprite->rect(), (engine::Rect{0, 0, 4, 2}));
}

TEST_F(ResourceLoadTest, LoadSpriteOfAMissingNameCallsNothingAndLogsNothing) {
    bool called = false;
    loader_->LoadSprite(
        "Nope", D2, halvor::OrinFramework::LoadSpriteCallback([&](std::shared_ptr<engine::Sprite>) { called = true; }));
    // The missing sprite gives no signal of its own, so the test waits for the bundle's reference
    // and then steps three more frames, in which a wrong callback could still arrive.
    ASSERT_TRUE(StepUntil([&] { return Refs(D2) == 1; }));
    Step(3);
    EXPECT_FALSE(called);
    EXPECT_EQ(ErrorCount(), 0);
}

// The failure reaches the caller only through the log: a caller that waits for its callback would
// wait for good.
TEST_F(ResourceLoadTest, ABundleMissingFromTheIndexIsLoggedAndNeverCalledBack) {
    bool called = false;
    loader_->Load("Base/X/Gone", "base_x_gone.content",
                  halvor::OrinFramework::LoadObjectCallback([&](engine::AssetPtr) { called = true; }));
    Step(3);
    EXPECT_FALSE(called);
    EXPECT_EQ(LogCount("OnLoadAssetFailure : base_x_gone.content not exist"), 1);
}

TEST_F(ResourceLoadTest, AnAssetMissingFromTheBundleLogsBothLinesAndHoldsTheBundle) {
    bool called = false;
    loader_->Load("Base/Prefabs/Nope", P,
                  halvor::OrinFramework::LoadObjectCallback([&](engine::AssetPtr) { called = true; }));
    // The spelling in these two lines is part of the comparison, since LogCount matches the
    // complete text.
    ASSERT_TRUE(StepUntil([&] { return LogCount("OnLoadAssetInBundleFailure : Nope not exsit!") == 1; }));
    EXPECT_EQ(LogCount("LoadAssetFailed, assetName is Nope , reason : Nope not exsit!"), 1);
    EXPECT_FALSE(called);
    // The bundle itself opened, so its reference is kept even though the asset was not found.
    EXPECT_EQ(Refs(P), 1);
}

TEST_F(ResourceLoadTest, LoadAssetBundleSyncOpensAtOnceWithoutAReference) {
    const std::size_t cached = AssetBundleCache::Count();
    // A path ending in a slash names no asset; it gives null and leaves the cache as it was.
    EXPECT_EQ(loader_->LoadAssetBundleSync("Base/Prefabs/"), nullptr);
    EXPECT_EQ(AssetBundleCache::Count(), cached);
    auto bundle = loader_->LoadAssetBundleSync("Base/Prefabs/P");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->name(), P);
    // Zero rather than NotCached: the bundle is in the cache, but this call did not count a
    // reference.
    EXPECT_EQ(Refs(P), 0);
    // This overload takes the bundle name directly, followed by the asset name.
    EXPECT_EQ(loader_->LoadAssetBundleSync(D2, "D2")->name(), D2);
}

TEST_F(ResourceLoadTest, EventsOfAnotherRecordTypeAreIgnored) {
    bool called = false;
    loader_->Load("Base/Prefabs/P", P,
                  halvor::OrinFramework::LoadObjectCallback([&](engine::AssetPtr) { called = true; }));
    // The event carries a string where the loader's own record would be. It is queued next to a
    // real load, which must still complete without an error being logged.
    halvor::OrinFramework::LoadResourceEvent foreign;
    foreign.m_UserData = std::string("not a record");
    loader_->AddLoadEvent(foreign);
    ASSERT_TRUE(StepUntil([&] { return called; }));
    EXPECT_EQ(ErrorCount(), 0);
}

} // namespace
} // namespace loadtest
