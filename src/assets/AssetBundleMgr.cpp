/*
 * Opens asset bundles with their dependencies, either at once or over several frames, and passes
 * releases on to AssetBundleCache. Init() must succeed first, since the manifest it loads supplies
 * the known names and the dependencies. An asynchronous request registers a loader, waits for the
 * loader's dependencies, reads the file in a routine, enters the bundle in the cache and then runs
 * the callbacks. The loading map is what ties these steps together: a loader no longer found there
 * has been dropped, and its routine closes what it opened.
 */
#include "assets/AssetBundleMgr.h"

#include "app/AppBehaviour.h"
#include "app/AppConst.h"
#include "app/EventData.h"
#include "app/EventManager.h"
#include "app/Events.h"
#include "assets/AssetBundleCache.h"
#include "assets/PathUtils.h"
#include "assets/RoutineHost.h"
#include "engine/resources/AssetBundle.h"
#include "engine/scene/Log.h"
#include "engine/scene/MainThread.h"
#include "hotupdate/index/ResourceFileMgr.h"

namespace halvor {
namespace {

// Used when a request joins a running load and brings no callback of its own.
const AssetBundleMgr::BundleAction& DoNothing() {
    static const AssetBundleMgr::BundleAction action([](std::shared_ptr<engine::AssetBundle>) {});
    return action;
}

} // namespace

// Routines copy this shared pointer, so the flag outlives the manager and tells them when it is
// gone.
AssetBundleMgr::AssetBundleMgr() : _alive(std::make_shared<bool>(true)) {
    engine::MainThread::Check("AssetBundleMgr::AssetBundleMgr");
}

AssetBundleMgr::~AssetBundleMgr() { *_alive = false; }

// Can run again: on success it rebuilds the tables and empties the bundle cache, which closes
// bundles left from an earlier run.
bool AssetBundleMgr::Init() {
    engine::MainThread::Check("AssetBundleMgr::Init");
    // The trailing slash lets GetBundleFile() simply append the name.
    _bundlePath = AppConst::AssetBundleFolderName + "/";
    _manifestBundle = ResourceFileMgr::LoadAssetBundle(_bundlePath + AppConst::ManifestBundleName());
    auto manifest = _manifestBundle
                        ? _manifestBundle->LoadAsset<engine::AssetBundleManifest>(AppConst::ManifestAssetName)
                        : nullptr;
    if (!manifest) {
        // A manifest bundle without its manifest is as good as none; close it so a retry can open it.
        if (_manifestBundle) _manifestBundle->Unload(true);
        _manifestBundle.reset();
        // Raised after the manifest bundle is closed, so a listener may call Init() again.
        EventManager::Shared().TriggerEvent(std::make_shared<SimpleEventData>(Events::AssetManifestError, 0));
        return false;
    }
    _bundleManifest = std::move(manifest);
    _bundleNameMap.clear();
    // Only the presence of a name counts; HaveBundle() does not read the value.
    for (const auto& name : _bundleManifest->GetAllAssetBundles()) _bundleNameMap[name] = true;
    _sceneLoadingMap = std::make_unique<std::unordered_map<std::string, std::shared_ptr<LoadRequest>>>();
    _assetbundleloadingMap.clear();
    _textureCacheMap = std::make_unique<std::unordered_map<std::string, std::unique_ptr<TextureAsset>>>();
    _textureAssetPool = std::make_unique<ObjectPool<TextureAsset>>(TextureAssetPoolSize);
    AssetBundleCache::Clear();
    return true;
}

std::shared_ptr<engine::AssetBundleManifest> AssetBundleMgr::AssetBundleManifest() {
    engine::MainThread::Check("AssetBundleMgr::AssetBundleManifest");
    return _bundleManifest;
}

bool AssetBundleMgr::HaveBundle(const std::string& bundleName) const {
    engine::MainThread::Check("AssetBundleMgr::HaveBundle");
    return _bundleNameMap.count(bundleName) != 0;
}

std::string AssetBundleMgr::GetBundleFile(const std::string& bundleName) {
    engine::MainThread::Check("AssetBundleMgr::GetBundleFile");
    // The member buffer keeps its capacity between calls, and the caller gets a copy. With a
    // _bundlePath of "x/" the name "hero" gives "x/hero".
    _keyBuilder.assign(_bundlePath).append(bundleName);
    return _keyBuilder;
}

// A name that already has the extension comes back unchanged, so applying this twice does no harm.
std::string AssetBundleMgr::GetBundleFileName(const std::string& bundleName) {
    engine::MainThread::Check("AssetBundleMgr::GetBundleFileName");
    if (bundleName.ends_with(AppConst::AssetBundle_ExtName)) return bundleName;
    return bundleName + AppConst::AssetBundle_ExtName;
}

// ---- at once ----

std::shared_ptr<engine::AssetBundle> AssetBundleMgr::LoadAssetBundle(const std::string& bundleName) {
    engine::MainThread::Check("AssetBundleMgr::LoadAssetBundle");
    // The bundle is entered with count 0, so holding it is up to the caller, through the cache's
    // reference calls. The name must match the manifest exactly; no extension is added here.
    std::set<std::string> opening;
    return OpenAtOnce(bundleName, opening);
}

// `opening` holds the bundles of this call chain, so a manifest with a dependency cycle cannot
// recurse without end.
std::shared_ptr<engine::AssetBundle> AssetBundleMgr::OpenAtOnce(const std::string& bundleName,
                                                                std::set<std::string>& opening) {
    if (!HaveBundle(bundleName) || !_bundleManifest) return nullptr;
    opening.insert(bundleName);
    // The full dependency list goes into the cache entry for counting, while the recursion below
    // follows only the direct ones. If A and B need each other, opening A puts both in the set, B
    // skips A and opens first, and A follows.
    std::vector<std::string> depends = _bundleManifest->GetAllDependencies(bundleName);
    for (const auto& dep : _bundleManifest->GetDirectDependencies(bundleName))
        if (!dep.empty() && !AssetBundleCache::IsInCache(dep) && !opening.count(dep)) OpenAtOnce(dep, opening);
    // Looked up only after the dependencies, so a bundle that is already cached still gets its
    // missing ones opened.
    if (auto cached = AssetBundleCache::GetCacheBundle(bundleName)) return cached;
    auto bundle = ResourceFileMgr::LoadAssetBundle(GetBundleFile(bundleName));
    // Nothing is cached on failure, so a later call tries the file again.
    if (!bundle) return nullptr;
    AssetBundleCache::AddBundleToCache(bundle, bundleName, depends);
    return bundle;
}

// ---- over several frames ----

bool AssetBundleMgr::GetAssetBundleAsync(const std::string& bundleName, const BundleAction& onLoadEnd,
                                         const BundleAction& onLoading) {
    // The result is true on every path and does not promise a bundle: if the load fails later, its
    // callbacks are dropped without being called.
    engine::MainThread::Check("AssetBundleMgr::GetAssetBundleAsync");
    // For a cached bundle the callback runs inside this call, before it returns.
    if (auto cached = AssetBundleCache::GetCacheBundle(bundleName)) {
        if (onLoadEnd) onLoadEnd(cached);
        return true;
    }
    if (auto it = _assetbundleloadingMap.find(bundleName); it != _assetbundleloadingMap.end()) {
        // A joining request registers a single callback: onLoading if there is one, otherwise
        // onLoadEnd, otherwise the empty one.
        it->second->AddLoadEndAction(onLoading ? onLoading : onLoadEnd ? onLoadEnd : DoNothing());
        return true;
    }
    auto loader = std::make_shared<AssetBundleLoader>(
        bundleName, onLoadEnd,
        AssetBundleLoader::DependReadyAction::Bind<&AssetBundleMgr::OnAssetBundleDependReady>(this));
    loader->Depends = _bundleManifest ? _bundleManifest->GetAllDependencies(bundleName) : std::vector<std::string>{};
    // Starts at the full number and drops by one for each dependency that is cached or finishes
    // loading. With three dependencies, one of them cached, it goes from 3 to 2 and the file is
    // read after the other two are open.
    loader->LoadDependAssetBundleCnt = static_cast<std::int32_t>(loader->Depends.size());
    // Weak, so a dependency's callback does not keep a dropped loader alive and does nothing once
    // it is gone.
    std::weak_ptr<AssetBundleLoader> weak = loader;
    for (const auto& dep : loader->Depends) {
        // The mark keeps a dependency from being unloaded at count 0 before this bundle's users
        // have taken their references.
        AssetBundleCache::SetLoadingAsset(dep, true);
        if (dep.empty()) continue;
        if (AssetBundleCache::IsInCache(dep)) {
            --loader->LoadDependAssetBundleCnt;
        } else {
            GetAssetBundleAsync(dep, BundleAction([weak](std::shared_ptr<engine::AssetBundle>) {
                                    if (auto l = weak.lock()) l->OnDependLoaded();
                                }));
        }
    }
    // Must be registered before the check below: OnAssetBundleDependReady() ignores a loader it
    // cannot find in the map.
    _assetbundleloadingMap[bundleName] = loader;
    loader->CheckAllDependLoaded();
    return true;
}

void AssetBundleMgr::OnAssetBundleDependReady(AssetBundleLoader* loader) {
    auto it = _assetbundleloadingMap.find(loader->BundleName);
    // A loader that was cleared, or replaced by a newer one of the same name, must not start
    // reading.
    if (it == _assetbundleloadingMap.end() || it->second.get() != loader) return;
    RoutineHost::Start(OpenOverFrames(it->second));
}

engine::Routine AssetBundleMgr::OpenOverFrames(std::shared_ptr<AssetBundleLoader> loader) {
    // This copy and the loader passed by value live in the routine itself, so both can still be
    // used after the manager is destroyed or cleared.
    std::shared_ptr<bool> alive = _alive;
    const std::string bundleName = loader->BundleName;
    std::shared_ptr<engine::AssetBundle> bundle;
    if (auto request = ResourceFileMgr::LoadAssetBundleAsync(GetBundleFile(bundleName))) {
        co_await std::static_pointer_cast<engine::AsyncOperation>(request);
        bundle = request->assetBundle();
        // The file may have failed to open because the bundle is open already, for instance
        // through LoadAssetBundle() in the meantime, so an open bundle of the same name is taken
        // instead.
        if (!bundle && !request->error().empty()) {
            engine::Log::Warning(request->error());
            for (auto& open : engine::AssetBundle::GetAllLoadedAssetBundles())
                if (open->name() == bundleName) bundle = open;
        }
    } else {
        // Not in the index: still end on a later frame, once every loader waiting for this one is
        // registered and can be ended with it.
        co_await engine::NextFrame{};
    }
    // Tested before any member is touched after the wait, because `this` may no longer exist.
    if (!*alive) {
        // The manager is gone; nobody will ever release this bundle.
        if (bundle && AssetBundleCache::GetCacheBundle(bundleName) != bundle) bundle->Unload(true);
        co_return;
    }
    // LoadAssetBundle() may have cached the bundle during the wait; that one then serves the
    // waiting requests.
    if (!bundle) bundle = AssetBundleCache::GetCacheBundle(bundleName);
    auto it = _assetbundleloadingMap.find(bundleName);
    if (it == _assetbundleloadingMap.end() || it->second != loader) {
        // Cleared while the file was read: the late bundle is closed at once unless the cache has it.
        if (bundle && AssetBundleCache::GetCacheBundle(bundleName) != bundle) bundle->Unload(true);
        co_return;
    }
    if (!bundle) {
        FailLoader(bundleName);
        co_return;
    }
    // Cached before the callbacks run, so they can add references to the entry and the deferred
    // releases can take them off again.
    AssetBundleCache::AddBundleToCache(bundle, bundleName, loader->Depends);
    loader->OnLoadComplete(bundle);
    // Searched again because the callbacks may have changed the map, which can invalidate the
    // earlier iterator, or put a new loader under this name.
    if (auto again = _assetbundleloadingMap.find(bundleName);
        again != _assetbundleloadingMap.end() && again->second == loader)
        _assetbundleloadingMap.erase(again);
}

// Ends the loader of a bundle that could not be opened, and every loader still waiting for it, so
// that later requests start afresh.
void AssetBundleMgr::FailLoader(const std::string& bundleName) {
    auto it = _assetbundleloadingMap.find(bundleName);
    if (it == _assetbundleloadingMap.end()) return;
    // Erased before the recursion, so a loader reached by two routes is ended once. If A needs B
    // and C, B needs C and C fails, then ending B also ends A, and a second call for A returns
    // above.
    _assetbundleloadingMap.erase(it);
    engine::Log::Error("AssetBundleMgr: cannot open bundle " + bundleName +
                       "; the requests waiting for it are dropped");
    // Names are collected first because each nested call erases from the map being walked. Loaders
    // with a count of 0 are left out, as they no longer wait for a dependency.
    std::vector<std::string> waiting;
    for (auto& [name, loader] : _assetbundleloadingMap)
        if (loader->LoadDependAssetBundleCnt > 0 &&
            std::find(loader->Depends.begin(), loader->Depends.end(), bundleName) != loader->Depends.end())
            waiting.push_back(name);
    for (const auto& name : waiting) FailLoader(name);
}

// ---- releases ----

void AssetBundleMgr::UnloadAsset(const std::string& filePath, std::int32_t refCnt) {
    engine::MainThread::Check("AssetBundleMgr::UnloadAsset");
    UnloadAssetBundle(PathUtils::PathToBundleName(filePath), refCnt);
}

void AssetBundleMgr::UnloadAssetBundle(const std::string& bundleName, std::int32_t refCnt) {
    engine::MainThread::Check("AssetBundleMgr::UnloadAssetBundle");
    // An empty name stays empty instead of becoming a bare extension; the cache holds no such
    // entry, so the release then has no effect.
    std::string name = bundleName.empty() ? bundleName : GetBundleFileName(bundleName);
    if (!name.empty()) {
        if (auto it = _assetbundleloadingMap.find(name); it != _assetbundleloadingMap.end()) {
            // A bundle still being opened may have no count to lower yet. The release waits until
            // the completion callbacks have run: if one of them adds 1 and the release is 1, the
            // count returns to 0 and the bundle is unloaded.
            it->second->AddLoadEndToRemoveRefAction(AssetBundleLoader::RemoveRefAction(
                [refCnt](const std::string& loaded) { AssetBundleCache::MinusBundleRefCnt(loaded, refCnt); }));
            return;
        }
    }
    AssetBundleCache::MinusBundleRefCnt(name, refCnt);
}

// Goes straight to the cache and does not look for a running loader.
void AssetBundleMgr::UnloadSceneBundle(const std::string& filePath, std::int32_t refCnt) {
    engine::MainThread::Check("AssetBundleMgr::UnloadSceneBundle");
    AssetBundleCache::MinusBundleRefCnt(PathUtils::PathToBundleName(filePath), refCnt);
}

void AssetBundleMgr::Reset() {
    engine::MainThread::Check("AssetBundleMgr::Reset");
    // The manifest bundle has to be closed before Init() opens it again.
    Clear();
    Init();
}

// Running routines are not stopped. They find their loader missing from the map when they resume
// and close the late bundle; the callbacks of those loads are not called.
void AssetBundleMgr::Clear() {
    engine::MainThread::Check("AssetBundleMgr::Clear");
    if (_manifestBundle) _manifestBundle->Unload(true);
    _manifestBundle.reset();
    _bundleManifest.reset();
    _bundleNameMap.clear();
    _sceneLoadingMap.reset();
    // There is no map before the first successful Init() or after an earlier Clear().
    if (_textureCacheMap)
        for (auto& [name, record] : *_textureCacheMap)
            if (record->Texture) record->Texture->Destroy();
    _textureCacheMap.reset();
    _assetbundleloadingMap.clear();
    AssetBundleCache::Clear();
}

} // namespace halvor
