// The bundle cache: reference counts over registered dependencies, loading marks, unloading order.
#include <gtest/gtest.h>

#include "assets/AssetBundleCache.h"
#include "assets/AssetBundleLoader.h"
#include "engine/resources/AssetBundleWriter.h"
#include "engine/scene/Log.h"
#include "engine/resources/TextAsset.h"

namespace {

using halvor::AssetBundleCache;
using halvor::AssetBundleLoader;

// Builds a bundle wholly in memory with one text asset called "T". The name given here is the
// bundle's own; the cache key is passed separately, which lets a test offer bundle "a2" under key
// "a".
std::shared_ptr<engine::AssetBundle> Open(const std::string& name) {
    engine::AssetBundleWriter w(name);
    w.Add(engine::AssetType::Text, "T", "", std::string("text of ") + name);
    return engine::AssetBundle::LoadFromMemory(w.Write());
}

// Each test starts with a depending on b and c, all three at count 0. The fixture keeps its own
// pointers, so a test can still ask a bundle whether it is loaded after the cache has dropped it.
class BundleCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // The cache is static and keeps the first entry for a key, so entries left by an earlier
        // test would win over the bundles added below.
        AssetBundleCache::Clear();
        a = Open("a");
        b = Open("b");
        c = Open("c");
        // Dependencies are plain names and are registered here before b and c have entries of
        // their own.
        AssetBundleCache::AddBundleToCache(a, "a", {"b", "c"});
        AssetBundleCache::AddBundleToCache(b, "b", {});
        AssetBundleCache::AddBundleToCache(c, "c", {});
    }
    void TearDown() override {
        AssetBundleCache::Clear();
        // Catches bundles that never got a cache entry, such as "a2" in FirstEntryWins.
        engine::AssetBundle::UnloadAllAssetBundles(true);
    }
    static int Count(const std::string& name) {
        auto* d = AssetBundleCache::GetCacheData(name);
        // Counts can be zero or negative, so a missing entry needs a value no test reaches.
        return d ? d->RefCnt : -999;
    }
    std::shared_ptr<engine::AssetBundle> a, b, c;
};

TEST_F(BundleCacheTest, ReleaseUnloadsTheBundleAndItsDependencies) {
    // Loaded before the release so that there is an object whose destruction can be checked.
    auto text = a->LoadAsset("T");
    AssetBundleCache::AddBundleRefCnt("a", 1);
    EXPECT_EQ(Count("a"), 1);
    EXPECT_EQ(Count("b"), 1);
    EXPECT_EQ(Count("c"), 1);
    // Takes a, b and c from 1 back to 0; none is marked as loading, so all three are unloaded.
    AssetBundleCache::MinusBundleRefCnt("a", 1);
    EXPECT_FALSE(AssetBundleCache::IsInCache("a"));
    EXPECT_FALSE(AssetBundleCache::IsInCache("b"));
    EXPECT_FALSE(AssetBundleCache::IsInCache("c"));
    EXPECT_FALSE(a->isLoaded());
    EXPECT_TRUE(text->destroyed()); // with every object loaded from it
    EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(BundleCacheTest, AMarkedDependencyStaysAtZero) {
    AssetBundleCache::AddBundleRefCnt("a", 1);
    AssetBundleCache::SetLoadingAsset("b", true);
    // Both b and c drop from 1 to 0 along with a, but only b carries a loading mark, so c goes and
    // b stays.
    AssetBundleCache::MinusBundleRefCnt("a", 1);
    EXPECT_FALSE(AssetBundleCache::IsInCache("a"));
    EXPECT_TRUE(AssetBundleCache::IsInCache("b"));
    EXPECT_EQ(Count("b"), 0);
    EXPECT_FALSE(AssetBundleCache::IsInCache("c"));
    // The next reference clears the mark, so the next release unloads it.
    AssetBundleCache::AddBundleRefCnt("b", 1);
    EXPECT_FALSE(AssetBundleCache::IsLoadingAsset("b"));
    AssetBundleCache::MinusBundleRefCnt("b", 1);
    EXPECT_FALSE(AssetBundleCache::IsInCache("b"));
}

TEST_F(BundleCacheTest, AMarkedBundleKeepsItselfAndItsDependencies) {
    AssetBundleCache::AddBundleRefCnt("a", 1);
    AssetBundleCache::SetLoadingAsset("a", true);
    // At zero the mark stops the release before it reaches the dependencies, so b and c keep the 1
    // they got from a.
    AssetBundleCache::MinusBundleRefCnt("a", 1);
    EXPECT_EQ(Count("a"), 0);
    EXPECT_EQ(Count("b"), 1);
    EXPECT_EQ(Count("c"), 1);
}

TEST_F(BundleCacheTest, CountsAboveZeroStillReachDependencies) {
    AssetBundleCache::AddBundleRefCnt("a", 2);
    // Adds to b alone: b stands at 2 + 1 = 3 while a and c stay at 2, so the release of 1 leaves
    // 1, 2 and 1.
    AssetBundleCache::AddSingleBundleRefCount("b", 1);
    AssetBundleCache::MinusBundleRefCnt("a", 1);
    EXPECT_EQ(Count("a"), 1);
    EXPECT_EQ(Count("b"), 2);
    EXPECT_EQ(Count("c"), 1);
    AssetBundleCache::MinusBundleRefCnt("a", 5); // counts may go below zero; the entries go
    EXPECT_FALSE(AssetBundleCache::IsInCache("a"));
    EXPECT_FALSE(AssetBundleCache::IsInCache("b"));
    AssetBundleCache::MinusBundleRefCnt("a", 1); // nothing left to do
}

TEST_F(BundleCacheTest, FirstEntryWins) {
    auto other = Open("a2");
    // The second add under "a" is ignored as a whole: neither the bundle nor the dependency list
    // {"x"} replaces what is there.
    AssetBundleCache::AddBundleToCache(other, "a", {"x"});
    EXPECT_EQ(AssetBundleCache::GetCacheBundle("a"), a);
    EXPECT_EQ(AssetBundleCache::GetCacheData("a")->DependBundles, (std::vector<std::string>{"b", "c"}));
    EXPECT_TRUE(AssetBundleCache::GetCacheData("b")->DependBundles.empty());
    AssetBundleCache::AddBundleToCache(nullptr, "n", {});
    AssetBundleCache::AddBundleToCache(other, "", {});
    EXPECT_FALSE(AssetBundleCache::IsInCache("n"));
    EXPECT_FALSE(AssetBundleCache::IsInCache(""));
}

TEST_F(BundleCacheTest, UnknownNamesChangeNothing) {
    // Marks are held apart from entries, so a name with no entry can be marked. Adding a reference
    // to it creates no entry and, unlike for a cached bundle, leaves the mark set.
    AssetBundleCache::SetLoadingAsset("ghost", true);
    AssetBundleCache::AddBundleRefCnt("ghost", 1);
    EXPECT_TRUE(AssetBundleCache::IsLoadingAsset("ghost"));
    EXPECT_FALSE(AssetBundleCache::IsInCache("ghost"));
    AssetBundleCache::MinusBundleRefCnt("ghost", 1);
    EXPECT_FALSE(AssetBundleCache::IsLoadingAsset("never-marked"));
}

TEST_F(BundleCacheTest, ClearUnloadsEverything) {
    AssetBundleCache::Clear();
    EXPECT_EQ(AssetBundleCache::Count(), 0u);
    // Unloading is explicit: the bundle reports unloaded although the fixture still holds a
    // pointer to it.
    EXPECT_FALSE(a->isLoaded());
    EXPECT_FALSE(c->isLoaded());
}

TEST(AssetBundleLoaderTest, CompletionRunsBeforeTheDeferredReleases) {
    std::vector<std::string> order;
    AssetBundleLoader loader(
        "x", AssetBundleLoader::LoadEndAction([&](std::shared_ptr<engine::AssetBundle>) { order.push_back("first"); }),
        {});
    loader.AddLoadEndAction(halvor::AssetBundleLoader::LoadEndAction(
        [&](std::shared_ptr<engine::AssetBundle>) { order.push_back("second"); }));
    loader.AddLoadEndToRemoveRefAction(halvor::AssetBundleLoader::RemoveRefAction(
        [&](const std::string& name) { order.push_back("release " + name); }));
    // A null bundle still completes the load: the end actions run in the order they were added,
    // then the release action receives the loader's name.
    loader.OnLoadComplete(nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "release x"}));
    loader.OnLoadComplete(nullptr); // the releases are used up
    // The end actions stay registered, so the second completion adds two more entries to the three
    // already there: 3 + 2 = 5.
    EXPECT_EQ(order.size(), 5u);
}

TEST(AssetBundleLoaderTest, DependenciesReadyAtZero) {
    int ready = 0;
    AssetBundleLoader loader("x", {}, AssetBundleLoader::DependReadyAction([&](AssetBundleLoader* l) {
                                 EXPECT_EQ(l->BundleName, "x");
                                 ++ready;
                             }));
    // The count of outstanding dependencies is set by hand. The first call takes it from 2 to 1
    // and stays silent; the second reaches 0 and passes the loader itself to the action.
    loader.LoadDependAssetBundleCnt = 2;
    loader.OnDependLoaded();
    EXPECT_EQ(ready, 0);
    loader.OnDependLoaded();
    EXPECT_EQ(ready, 1);
}

} // namespace
