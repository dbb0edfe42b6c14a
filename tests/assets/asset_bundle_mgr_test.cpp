// The asset bundle manager on a content tree built by the tool: the manifest, at-once opens with
// dependencies, shared loaders over several frames, deferred releases, failures, Clear and Reset.
#include <chrono>
#include <thread>

#include "app/startup/AppMgr.h"
#include "app/EventManager.h"
#include "app/Events.h"
#include "assets/AssetBundleMgr.h"
#include "assets/LoadResource.h"
#include "content_fixture.h"
#include "engine/resources/AssetBundleWriter.h"
#include "engine/resources/Material.h"
#include "engine/scene/Player.h"

namespace assets_test {
namespace {

using halvor::AssetBundleCache;
using halvor::AssetBundleMgr;

// Bundle names are the asset paths in lower case, with slashes turned into underscores and the
// extension replaced by .content. P1 needs M1, which needs T1; S1 stands alone.
constexpr const char* P1 = "base_prefabs_p1.content";
constexpr const char* M1 = "base_materials_m1.content";
constexpr const char* T1 = "base_textures_t1.content";
constexpr const char* S1 = "online_scenes_s1.content";

// Each test gets a freshly built content tree, a frame clock and a manager of its own. Init is
// left to the tests, because some of them damage files or set up listeners first.
class AssetBundleMgrTest : public ContentFixture {
protected:
    // The base fixture is set up first, since the writes below go into its tree. The prefab names
    // the material and the material names the texture; Build turns these paths into the
    // dependencies of the manifest.
    void SetUp() override {
        ContentFixture::SetUp();
        WritePng("Base/Textures/T1.png");
        Write("Base/Materials/M1.mat", R"({"shader":"s","textures":{"_MainTex":{"path":"Base/Textures/T1.png"}}})");
        Write("Base/Prefabs/P1.prefab",
              R"({"name":"P1","components":[{"type":"Any","fields":{"mat":{"path":"Base/Materials/M1.mat"}}}]})");
        Write("Online/Scenes/S1.scene", R"({"roots":[{"name":"R"}]})");
        Build();
    }
    // Frames until done() holds; the files are read on pool threads, so real time passes too.
    template <class F> void StepUntil(F done) {
        // The number of rounds is bounded, so a load that never ends fails the test and does not
        // hang it.
        for (int i = 0; i < 2000 && !done(); ++i) {
            player.Step();
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A fatal assertion leaves only this helper; the calling test carries on with its next
        // line.
        ASSERT_TRUE(done());
    }
    // -999 stands for a bundle that is not in the cache, which keeps it apart from one that is
    // cached with a count of 0.
    static int Count(const std::string& name) {
        auto* d = AssetBundleCache::GetCacheData(name);
        return d ? d->RefCnt : -999;
    }
    // Cuts the file to half its length. The manifest and the file index still list it, so the
    // failure comes only when it is opened.
    void Corrupt(const std::string& bundle) {
        fs::resize_file(BundleFile(bundle), fs::file_size(BundleFile(bundle)) / 2);
    }

    // Members are destroyed in reverse order, so with the player declared first the manager goes
    // while the player still exists.
    engine::Player player{engine::ClockKind::Manual};
    AssetBundleMgr mgr;
};

TEST_F(AssetBundleMgrTest, InitReadsTheManifest) {
    ASSERT_TRUE(mgr.Init());
    EXPECT_TRUE(mgr.HaveBundle(P1));
    EXPECT_TRUE(mgr.HaveBundle(S1));
    // "asset" is the bundle that holds the manifest; it is not an entry in its own list.
    EXPECT_FALSE(mgr.HaveBundle("asset"));
    // The full list contains the indirect T1 as well, while the direct list stops at M1.
    EXPECT_EQ(mgr.AssetBundleManifest()->GetAllDependencies(P1), (std::vector<std::string>{M1, T1}));
    EXPECT_EQ(mgr.AssetBundleManifest()->GetDirectDependencies(P1), (std::vector<std::string>{M1}));
    EXPECT_EQ(mgr.GetBundleFile(P1), std::string("asset/") + P1);
}

class ManifestErrors : public AssetBundleMgrTest {
protected:
    int Raised() { return raised; }
    // Has to be called before Init, since the event is raised during that call.
    void Listen() {
        halvor::AppMgr::EventManager().AddListener(halvor::Events::AssetManifestError,
                                                   halvor::EventHandler([this](halvor::EventArg) { ++raised; }));
    }
    // Counts the events, so a test can tell exactly one from none or several.
    int raised = 0;
};

TEST_F(ManifestErrors, MissingManifestRaisesTheEvent) {
    Listen();
    fs::remove(BundleFile("asset"));
    EXPECT_FALSE(mgr.Init());
    EXPECT_EQ(Raised(), 1);
}

// The file here is a sound bundle that opens, but it holds a text asset and no manifest. Init has
// to report this like a missing file, and has to close what it opened.
TEST_F(ManifestErrors, ManifestBundleWithoutTheManifestCountsAsMissing) {
    Listen();
    engine::AssetBundleWriter w("asset");
    w.Add(engine::AssetType::Text, "SomethingElse", "", std::string("x"));
    auto bytes = w.Write("quellorbint");
    std::ofstream(BundleFile("asset"), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    EXPECT_FALSE(mgr.Init());
    EXPECT_EQ(Raised(), 1);
    EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty()); // closed again, so a retry can open it
}

TEST_F(AssetBundleMgrTest, AtOnceOpenRegistersTheFullDependencyList) {
    ASSERT_TRUE(mgr.Init());
    auto bundle = mgr.LoadAssetBundle(P1);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->name(), P1);
    // The cache entry of P1 lists T1 too, although only M1 is a direct dependency.
    EXPECT_EQ(AssetBundleCache::GetCacheData(P1)->DependBundles, (std::vector<std::string>{M1, T1}));
    EXPECT_EQ(AssetBundleCache::GetCacheData(M1)->DependBundles, (std::vector<std::string>{T1}));
    // Opening does not count as use. Counts move through AddBundleRefCnt and the unload calls, so
    // a bundle that was only opened stays at 0.
    EXPECT_EQ(Count(P1), 0); // no reference taken
    EXPECT_EQ(Count(T1), 0);
    // The second request is served from the cache with the same object, and a name that the
    // manifest does not list gives null.
    EXPECT_EQ(mgr.LoadAssetBundle(P1), bundle);
    EXPECT_FALSE(mgr.LoadAssetBundle("not_listed.content"));
    // The material found its texture in the dependency.
    auto material = mgr.LoadAssetBundle(M1)->LoadAsset<engine::Material>("M1");
    ASSERT_TRUE(material);
    // Both sides must be the same object: the material uses the texture from the cached T1 bundle,
    // not a second copy.
    EXPECT_EQ(material->GetTexture("_MainTex"), AssetBundleCache::GetCacheBundle(T1)->LoadAsset("T1"));
}

TEST_F(AssetBundleMgrTest, TruncatedOrCorruptFilesGiveNoBundle) {
    ASSERT_TRUE(mgr.Init());
    Corrupt(T1);
    EXPECT_FALSE(mgr.LoadAssetBundle(T1));
    EXPECT_FALSE(AssetBundleCache::IsInCache(T1));
    auto bytes = *engine::ReadFileBytes(BundleFile(M1).string());
    // Damages the content and leaves the first 11 bytes, the header length that LoadResourceTest
    // passes, as they are. The file keeps its size, so this is a different failure from the
    // truncation above.
    for (std::size_t i = 11; i < 40 && i < bytes.size(); ++i) bytes[i] = 0xFF;
    std::ofstream(BundleFile(M1), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    EXPECT_FALSE(mgr.LoadAssetBundle(M1));
    // The prefab's bundle itself is sound and opens; its dependencies did not.
    EXPECT_TRUE(mgr.LoadAssetBundle(P1));
}

// Covers both ways a callback can arrive: in a later frame while the bundle loads, and before the
// call returns once it is cached. Callers must be ready for either.
TEST_F(AssetBundleMgrTest, RequestsForOneBundleShareOneLoader) {
    ASSERT_TRUE(mgr.Init());
    std::shared_ptr<engine::AssetBundle> first, second;
    mgr.GetAssetBundleAsync(P1, halvor::AssetBundleMgr::BundleAction([&](auto b) { first = b; }));
    mgr.GetAssetBundleAsync(P1, halvor::AssetBundleMgr::BundleAction([&](auto b) { second = b; }));
    EXPECT_FALSE(first || second); // never inside the call
    EXPECT_TRUE(mgr.IsLoading(P1));
    // The dependency has a loader of its own, started by the request for P1.
    EXPECT_TRUE(AssetBundleCache::IsLoadingAsset(M1));
    StepUntil([&] { return first && second; });
    EXPECT_EQ(first, second);
    // One log line for two requests shows that the file was opened once.
    EXPECT_EQ(LogCount(std::string("LoadAssetBundleAsync : asset/") + P1), 1);
    EXPECT_FALSE(mgr.IsLoading(P1));
    EXPECT_TRUE(AssetBundleCache::IsInCache(M1));
    EXPECT_TRUE(AssetBundleCache::IsInCache(T1));
    // Cached now: called back inside the call.
    std::shared_ptr<engine::AssetBundle> third;
    mgr.GetAssetBundleAsync(P1, halvor::AssetBundleMgr::BundleAction([&](auto b) { third = b; }));
    EXPECT_EQ(third, first);
}

// Opening M1 at once brings in T1 as well, so P1 finds everything it needs in the cache and has
// nothing to wait for.
TEST_F(AssetBundleMgrTest, CachedDependenciesAreCountedOffAtOnce) {
    ASSERT_TRUE(mgr.Init());
    mgr.LoadAssetBundle(M1);
    mgr.GetAssetBundleAsync(P1, {});
    // Checked before any frame is stepped, so the line can only come from the request itself.
    EXPECT_EQ(LogCount(std::string("LoadAssetBundleAsync : asset/") + P1), 1); // opening began in the call
    EXPECT_EQ(LogCount(std::string("LoadAssetBundleAsync : asset/") + M1), 0);
    StepUntil([&] { return AssetBundleCache::IsInCache(P1); });
}

// The callback takes one reference and the postponed release gives it back: 0 + 1 - 1 = 0, and the
// bundle goes together with its dependencies. A release applied on the spot would find nothing
// cached, and P1 would stay with a count of 1.
TEST_F(AssetBundleMgrTest, AReleaseDuringTheLoadIsAppliedAfterTheCallbacks) {
    ASSERT_TRUE(mgr.Init());
    bool called = false;
    mgr.GetAssetBundleAsync(P1, halvor::AssetBundleMgr::BundleAction([&](auto) {
                                called = true;
                                AssetBundleCache::AddBundleRefCnt(P1, 1);
                            }));
    mgr.UnloadAssetBundle("base_prefabs_p1", 1); // suffix optional
    // Waiting for the callback alone would be too early, since the release follows it; the end of
    // the loader marks both as done.
    StepUntil([&] { return called && !mgr.IsLoading(P1); });
    EXPECT_FALSE(AssetBundleCache::IsInCache(P1));
    EXPECT_FALSE(AssetBundleCache::IsInCache(M1));
    EXPECT_FALSE(AssetBundleCache::IsInCache(T1));
}

// Unlike the asset bundles above, a scene bundle does not have its release kept for later. It
// arrives in the cache with a count of 0, not -1, and stays there.
TEST_F(AssetBundleMgrTest, SceneReleaseDuringTheLoadHasNoEffect) {
    ASSERT_TRUE(mgr.Init());
    mgr.GetAssetBundleAsync(S1, {});
    mgr.UnloadSceneBundle("Scenes/S1", 1);
    StepUntil([&] { return AssetBundleCache::IsInCache(S1); });
    EXPECT_EQ(Count(S1), 0);
    EXPECT_EQ(AssetBundleCache::GetCacheBundle(S1)->GetAllScenePaths(),
              std::vector<std::string>{"Online/Scenes/S1.scene"});
}

TEST_F(AssetBundleMgrTest, UnloadAssetGoesByAssetPath) {
    ASSERT_TRUE(mgr.Init());
    mgr.LoadAssetBundle(P1);
    // Two references, given back one at a time: the first release leaves 1 and the bundle stays,
    // the second reaches 0 and unloads it.
    AssetBundleCache::AddBundleRefCnt(P1, 2);
    // The path is given without its extension and is turned into the bundle name
    // base_prefabs_p1.content.
    mgr.UnloadAsset("Base/Prefabs/P1", 1);
    EXPECT_EQ(Count(P1), 1);
    mgr.UnloadAsset("Base/Prefabs/P1", 1);
    EXPECT_FALSE(AssetBundleCache::IsInCache(P1));
    // Empty names must pass without effect; there is nothing to compare, so returning normally is
    // the check.
    mgr.UnloadAsset("", 1);
    mgr.UnloadAssetBundle("", 1);
}

// T1 cannot be opened, so M1 and P1, which wait for it, have to end as well. The async path is
// stricter than the at-once one, which still opens P1 without its dependencies.
TEST_F(AssetBundleMgrTest, AFailedOpenEndsItsLoaderAndTheOnesWaitingForIt) {
    ASSERT_TRUE(mgr.Init());
    Corrupt(T1);
    int called = 0;
    mgr.GetAssetBundleAsync(P1, halvor::AssetBundleMgr::BundleAction([&](auto) { ++called; }));
    StepUntil([&] { return !mgr.IsLoading(P1) && !mgr.IsLoading(M1) && !mgr.IsLoading(T1); });
    // On failure the callback is not called at all, not even with null, so a caller cannot learn
    // of the failure from it.
    EXPECT_EQ(called, 0);
    EXPECT_EQ(LogCount(std::string("cannot open bundle ") + T1), 1);
    EXPECT_FALSE(AssetBundleCache::IsInCache(P1));
    // A later request tries again and, with the file mended, succeeds.
    Build();
    // The failure is not remembered: the loaders are gone, so this request starts new ones and
    // reads the rebuilt file.
    mgr.GetAssetBundleAsync(P1, halvor::AssetBundleMgr::BundleAction([&](auto) { ++called; }));
    StepUntil([&] { return called == 1; });
    EXPECT_TRUE(AssetBundleCache::IsInCache(T1));
}

// Here the manifest knows T1 but the file index does not, so the open fails before any file is
// read.
TEST_F(AssetBundleMgrTest, ADependencyMissingFromTheIndexEndsEveryLoaderWaitingForIt) {
    ASSERT_TRUE(mgr.Init());
    halvor::ResourceFileMap map;
    for (const std::string& name :
         std::vector<std::string>{"asset/asset", std::string("asset/") + P1, std::string("asset/") + M1}) {
        auto info = std::make_shared<halvor::ResourceFileInfo>();
        info->FileName = name;
        info->LoadPath = (out() / name).string();
        map.Add(info);
    }
    // Swapped in after Init, so the manager already holds the manifest that names T1 as a
    // dependency.
    halvor::ResourceFileMgr::Init(std::move(map));
    int called = 0;
    mgr.GetAssetBundleAsync(P1, halvor::AssetBundleMgr::BundleAction([&](auto) { ++called; }));
    // T1 gets a loader even though there is nothing to open. It is still listed right after the
    // call and ends in a later frame, taking M1 and P1 with it.
    EXPECT_TRUE(mgr.IsLoading(T1));
    StepUntil([&] { return !mgr.IsLoading(P1) && !mgr.IsLoading(M1) && !mgr.IsLoading(T1); });
    EXPECT_EQ(called, 0);
    EXPECT_EQ(LogCount(std::string("asset/") + T1), 2); // the index's message and the async open's line
}

// The engine does not open a bundle a second time while it is loaded, so the manager must look up
// the open one and hand it out, as the equal pointers show.
TEST_F(AssetBundleMgrTest, AnOpenAlreadyOpenInTheEngineIsFoundAgain) {
    ASSERT_TRUE(mgr.Init());
    // Opened behind the manager's back (as the resource load agents do), so not in the cache yet.
    auto direct = halvor::ResourceFileMgr::LoadAssetBundle(std::string("asset/") + T1);
    ASSERT_TRUE(direct);
    std::shared_ptr<engine::AssetBundle> got;
    mgr.GetAssetBundleAsync(T1, halvor::AssetBundleMgr::BundleAction([&](auto b) { got = b; }));
    StepUntil([&] { return got != nullptr; });
    EXPECT_EQ(got, direct);
    EXPECT_GE(LogCount("already loaded"), 1);
}

// Clear drops the loader, but the open already under way cannot be called back. When it completes,
// its bundle must be unloaded, or it would stay open in the engine with no owner.
TEST_F(AssetBundleMgrTest, ALateCompletionAfterClearIsUnloaded) {
    ASSERT_TRUE(mgr.Init());
    bool called = false;
    mgr.GetAssetBundleAsync(T1, halvor::AssetBundleMgr::BundleAction([&](auto) { called = true; }));
    mgr.Clear();
    EXPECT_FALSE(mgr.IsLoading(T1));
    // There is no condition to wait for, since nothing is supposed to happen. A fixed 50 frames
    // with 2 ms each give the pool thread at least 100 ms to finish.
    for (int i = 0; i < 50; ++i) {
        player.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(called);
    EXPECT_FALSE(AssetBundleCache::IsInCache(T1));
    EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
}

// Reset empties the cache and reads the manifest again, so the manager can be used at once. Clear
// drops the manifest as well, and loads give null until the next Init.
TEST_F(AssetBundleMgrTest, ResetAfterInitSucceedsAgain) {
    ASSERT_TRUE(mgr.Init());
    mgr.LoadAssetBundle(P1);
    mgr.Reset();
    EXPECT_TRUE(mgr.AssetBundleManifest());
    EXPECT_TRUE(mgr.HaveBundle(P1));
    EXPECT_EQ(AssetBundleCache::Count(), 0u);
    mgr.Clear();
    EXPECT_FALSE(mgr.AssetBundleManifest());
    EXPECT_FALSE(mgr.LoadAssetBundle(P1)); // no loads after Clear without Init
    EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
}

// Following dependencies without noting what was already begun would go from x to y and back to x
// without end. Both bundles have to end up open.
TEST_F(AssetBundleMgrTest, ADependencyCycleInTheManifestEnds) {
    // A hand-made manifest where x and y need each other; the build tool never writes one.
    engine::AssetBundleManifest manifest("AssetBundleManifest", {{"x", {{"y"}, {"y"}}}, {"y", {{"x"}, {"x"}}}});
    engine::AssetBundleWriter mw("asset");
    // The asset name matters: Init looks for the manifest inside the bundle, and a bundle without
    // it counts as missing.
    mw.Add(engine::AssetType::Manifest, "AssetBundleManifest", "", manifest.ToJson());
    auto write = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(BundleFile(name), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    };
    write("asset", mw.Write("quellorbint"));
    // The dependency exists only in the manifest; each bundle is an ordinary file with a single
    // text asset.
    for (const char* n : {"x", "y"}) {
        engine::AssetBundleWriter w(n);
        w.Add(engine::AssetType::Text, "T", "", std::string(n));
        write(n, w.Write("quellorbint"));
    }
    halvor::ResourceFileMap map;
    for (const char* n : {"asset/asset", "asset/x", "asset/y"}) {
        auto info = std::make_shared<halvor::ResourceFileInfo>();
        info->FileName = n;
        info->LoadPath = (out() / n).string();
        map.Add(info);
    }
    // The new index must be in place before Init, which finds the manifest bundle through it.
    halvor::ResourceFileMgr::Init(std::move(map));
    ASSERT_TRUE(mgr.Init());
    EXPECT_TRUE(mgr.LoadAssetBundle("x"));
    EXPECT_TRUE(AssetBundleCache::IsInCache("y"));
}

} // namespace
} // namespace assets_test

namespace assets_test {
namespace {

// Works on files and the index directly, without a bundle manager; a name of its own keeps these
// tests in a separate suite.
class LoadResourceTest : public ContentFixture {};

TEST_F(LoadResourceTest, EncodedFilesOpenPastTheHeaderOnly) {
    Write("Base/A.txt", "a");
    Build();
    std::string path = BundleFile("base_a.content").string();
    // The same path and offset as in the next call, with only the flag changed: without it the 11
    // bytes are not skipped and the open gives null.
    EXPECT_FALSE(halvor::Utility::LoadResource::LoadAssetBundle(path, false, 11)); // the header is not bundle data
    auto bundle = halvor::Utility::LoadResource::LoadAssetBundle(path, true, 11);
    ASSERT_TRUE(bundle);
    EXPECT_TRUE(bundle->Contains("A"));
    // Closed before the same file is opened again through the index, because the engine refuses a
    // bundle that is still loaded.
    bundle->Unload(true);
    // Through the index: by key, and nothing for a key it does not list.
    EXPECT_TRUE(halvor::ResourceFileMgr::LoadAssetBundle("asset/base_a.content"));
    EXPECT_FALSE(halvor::ResourceFileMgr::LoadAssetBundle("asset/none.content"));
    EXPECT_FALSE(halvor::ResourceFileMgr::LoadAssetBundleAsync("asset/none.content"));
    // The async open writes its log line even for a key that is not listed, so that line shows a
    // request and not a success.
    EXPECT_EQ(LogCount("LoadAssetBundleAsync : asset/none.content"), 1);
}

} // namespace
} // namespace assets_test
