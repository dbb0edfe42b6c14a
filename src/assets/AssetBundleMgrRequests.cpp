// The asset-level requests of the asset bundle manager: loads over several frames through the
// registered asset loader (the framework's resource load component), loads at once through the at-once
// bundle open, the sprite cache, text assets and scene bundles.
#include "app/AppConst.h"
#include "assets/AltasUtils.h"
#include "assets/AssetLoader.h"
#include "assets/AssetBundleCache.h"
#include "assets/AssetBundleMgr.h"
#include "assets/PathUtils.h"
#include "engine/resources/AssetBundle.h"
#include "engine/scene/Log.h"
#include "engine/resources/TextAsset.h"
#include "engine/resources/Texture.h"
#include "engine/scene/MainThread.h"

namespace halvor {
namespace {

// Gives null for a null asset and for an asset of another type, so callers can pass on whatever a
// load produced without checking it first.
std::shared_ptr<engine::Texture> ExactTexture(const engine::AssetPtr& asset) {
    return asset && asset->type() == engine::AssetType::Texture ? engine::AssetCast<engine::Texture>(asset) : nullptr;
}

} // namespace

// ---- over several frames ----

bool AssetBundleMgr::RequestAsset(const std::string& assetName, const std::string& bundleName,
                                  const ObjectCallback& onLoadEnd) {
    // A false result means the request was never handed to a loader, so onLoadEnd will not run.
    // True says only that the loader accepted the call, not that the asset exists.
    if (!HaveBundle(bundleName)) return false;
    AssetLoader* loader = AssetLoader::Current();
    if (!loader) {
        engine::Log::Error("AssetBundleMgr: no resource load component; cannot load " + assetName + " from " +
                           bundleName);
        return false;
    }
    loader->Load(assetName, bundleName, onLoadEnd);
    return true;
}

bool AssetBundleMgr::LoadAsset(const std::string& filePath, const ObjectCallback& onLoadEnd) {
    engine::MainThread::Check("AssetBundleMgr::LoadAsset");
    if (filePath.empty()) return false;
    return RequestAsset(filePath, PathUtils::PathToBundleName(filePath), onLoadEnd);
}

bool AssetBundleMgr::LoadAssetInBundle(const std::string& assetName, const std::string& bundleName,
                                       const ObjectCallback& onLoadEnd) {
    engine::MainThread::Check("AssetBundleMgr::LoadAssetInBundle");
    if (assetName.empty() || bundleName.empty()) return false;
    // The order matters: the channel step works on the plain name, and only its result gets the
    // ".content" ending that HaveBundle and the loader are then given.
    return RequestAsset(assetName, GetBundleFileName(PathUtils::ToChannelBundleName(bundleName)), onLoadEnd);
}

bool AssetBundleMgr::LoadSpriteInAtlas(const std::string& assetName, const std::string& bundleName,
                                       const SpriteCallback& onLoadEnd) {
    engine::MainThread::Check("AssetBundleMgr::LoadSpriteInAtlas");
    if (assetName.empty() || bundleName.empty()) return false;
    const std::string bundle = GetBundleFileName(PathUtils::ToChannelBundleName(bundleName));
    // Sprites go to LoadSprite instead of Load, so this path cannot use RequestAsset and repeats
    // its bundle and loader checks.
    if (!HaveBundle(bundle)) return false;
    AssetLoader* loader = AssetLoader::Current();
    if (!loader) return false;
    loader->LoadSprite(assetName, bundle, onLoadEnd);
    return true;
}

bool AssetBundleMgr::LoadTextAsset(const std::string& filePath, const TextCallback& onLoadEnd) {
    engine::MainThread::Check("AssetBundleMgr::LoadTextAsset");
    // Wraps the typed callback in an object callback and leaves path checks to LoadAsset, whose
    // result is returned unchanged. An empty onLoadEnd is allowed; the load still runs.
    return LoadAsset(filePath, IResourceMgr::ObjectCallback([onLoadEnd](engine::AssetPtr asset) {
                         if (onLoadEnd) onLoadEnd(engine::AssetCast<engine::TextAsset>(asset));
                     }));
}

bool AssetBundleMgr::LoadSpriteAsset(const std::string& filePath, const SpriteCallback& onLoadEnd) {
    engine::MainThread::Check("AssetBundleMgr::LoadSpriteAsset");
    const std::string bundleName = PathUtils::PathToBundleName(filePath);
    if (_textureCacheMap) {
        // Records are keyed by bundle name, not by path, so two paths that map to one bundle share
        // one record and get the same sprite.
        if (auto it = _textureCacheMap->find(bundleName); it != _textureCacheMap->end()) {
            TextureAsset& record = *it->second;
            ++record.RefCount;
            engine::Log::Info("Load SoloSpriteFromCache:" + bundleName + ",RefCnt:" + std::to_string(record.RefCount));
            // On a cache hit the callback runs before this method returns, so the caller must be
            // ready for it. Only the record's count grows; the bundle's own count is not touched.
            if (onLoadEnd) onLoadEnd(record.RelateSprite);
            return true;
        }
    }
    // The load may finish after the manager is gone. The callback captures this, but may use it
    // only after the alive flag has been checked.
    std::weak_ptr<bool> alive = _alive;
    return LoadAsset(filePath,
                     IResourceMgr::ObjectCallback([this, alive, bundleName, onLoadEnd](engine::AssetPtr asset) {
                         auto texture = ExactTexture(asset);
                         auto sprite = AltasUtils::CreateSpriteFromTexture(texture);
                         // The caller gets the sprite even when the manager is gone. This runs
                         // before the cache is filled, so a request for the same sprite made
                         // inside onLoadEnd does not yet find this load's record. The alive check
                         // comes afterwards because onLoadEnd itself may end the manager.
                         if (onLoadEnd) onLoadEnd(sprite);
                         if (auto live = alive.lock(); live && *live)
                             AddToSpriteCache(bundleName, std::move(texture), std::move(sprite));
                     }));
}

// Two loads of one sprite in flight: the first fills the record, the second only counts.
void AssetBundleMgr::AddToSpriteCache(const std::string& bundleName, std::shared_ptr<engine::Texture> texture,
                                      std::shared_ptr<engine::Sprite> sprite) {
    if (!_textureCacheMap || !_textureAssetPool) return;
    // With two loads in flight, the first leaves RefCount at 1 and the second raises it to 2. The
    // second load's texture and sprite are not stored; its caller still holds the sprite it was
    // handed.
    if (auto it = _textureCacheMap->find(bundleName); it != _textureCacheMap->end()) {
        ++it->second->RefCount;
        return;
    }
    // Records come from a pool and may have been used before, so every field is set here.
    std::unique_ptr<TextureAsset> record = _textureAssetPool->GetObject();
    record->Texture = std::move(texture);
    record->RelateSprite = std::move(sprite);
    record->RefCount = 1;
    _textureCacheMap->emplace(bundleName, std::move(record));
}

void AssetBundleMgr::UnloadSpriteAsset(const std::string& filePath, std::int32_t refCnt) {
    engine::MainThread::Check("AssetBundleMgr::UnloadSpriteAsset");
    const std::string bundleName = PathUtils::PathToBundleName(filePath);
    // Without a record nothing is given back to the bundle either. The message says that no
    // matching resource was found in the cache map.
    if (!_textureCacheMap || !_textureCacheMap->count(bundleName)) {
        engine::Log::Error("CacheMap未找到对应资源" + bundleName);
        return;
    }
    auto it = _textureCacheMap->find(bundleName);
    // The bundle is touched only by the call that empties the record. For example, one at-once
    // load and one cache hit give RefCount 2 and one bundle reference: giving back 1 leaves 1 and
    // returns here, and giving back 1 more reaches 0 and goes on to UnloadAsset with 1.
    it->second->RefCount -= refCnt;
    if (it->second->RefCount > 0) return;
    // The record is moved out before the erase, which would otherwise destroy it, so that it can
    // go back to the pool.
    std::unique_ptr<TextureAsset> record = std::move(it->second);
    _textureCacheMap->erase(it);
    // Cleared before pooling, or an idle record would keep the texture and sprite alive.
    record->Texture.reset();
    record->RelateSprite.reset();
    record->RefCount = 0;
    if (_textureAssetPool) _textureAssetPool->Store(std::move(record));
    UnloadAsset(filePath, refCnt);
}

bool AssetBundleMgr::LoadAssetBundle(const std::string& bundleName, const DoneCallback& onLoadEnd) {
    engine::MainThread::Check("AssetBundleMgr::LoadAssetBundle");
    const std::string name = GetBundleFileName(bundleName);
    GetAssetBundleAsync(name, AssetBundleMgr::BundleAction([name, onLoadEnd](std::shared_ptr<engine::AssetBundle>) {
                            // The reference is taken before the caller is told, so onLoadEnd may
                            // already give it back.
                            AssetBundleCache::AddBundleRefCnt(name, 1);
                            if (onLoadEnd) onLoadEnd();
                        }));
    return true;
}

bool AssetBundleMgr::LoadSceneBundle(const std::string& filePath, const DoneCallback& onLoadEnd) {
    engine::MainThread::Check("AssetBundleMgr::LoadSceneBundle");
    if (filePath.empty()) return false;
    const std::string bundleName = PathUtils::PathToBundleName(filePath);
    if (!_sceneLoadingMap)
        _sceneLoadingMap = std::make_unique<std::unordered_map<std::string, std::shared_ptr<LoadRequest>>>();
    // Scene callers learn only that the bundle is ready, so the object argument is dropped. This
    // fits a caller's plain callback to the request's delegate.
    const ObjectCallback chained([onLoadEnd](engine::AssetPtr) {
        if (onLoadEnd) onLoadEnd();
    });
    auto it = _sceneLoadingMap->find(bundleName);
    // All three conditions are needed: a request whose bundle is still loading or already cached
    // can still complete and must be joined. Joining a dead one would chain the callback to a load
    // that never ends.
    if (it != _sceneLoadingMap->end() && !it->second->_bundleLoaded && !IsLoading(bundleName) &&
        !AssetBundleCache::IsInCache(bundleName)) {
        // Its bundle could not be opened and nobody is opening it now: start afresh.
        _sceneLoadingMap->erase(it);
        // The erase invalidated the iterator; setting it to the end sends the code below to the
        // new-request path.
        it = _sceneLoadingMap->end();
    }
    if (it != _sceneLoadingMap->end()) {
        LoadRequest& request = *it->second;
        request._onLoadEnd.Add(chained);
        // Until the bundle is loaded, references gather in the request and reach the cache in one
        // step. Three requests made during the load bring _refCnt from 1 to 3, and the load end
        // adds 3. Once loaded, that step has been taken, so the reference goes straight to the
        // cache.
        if (request._bundleLoaded)
            AssetBundleCache::AddBundleRefCnt(bundleName, 1);
        else
            ++request._refCnt;
        return true;
    }
    auto request = std::make_shared<LoadRequest>();
    request->_onLoadEnd.Add(chained);
    // A combined label, not a usable path: bundle name, underscore, then the scene path.
    request->FilePath = bundleName + "_" + filePath;
    request->BundleName = bundleName;
    request->AssetName = PathUtils::GetAssetName(filePath);
    // Stored before the bundle is requested, because a cached bundle calls back at once. Stored
    // afterwards, the finished request would stay in the map.
    _sceneLoadingMap->emplace(bundleName, request);
    std::weak_ptr<bool> alive = _alive;
    GetAssetBundleAsync(bundleName, AssetBundleMgr::BundleAction([this, alive, request, filePath](
                                                                     std::shared_ptr<engine::AssetBundle> bundle) {
                            auto live = alive.lock();
                            // Unlike the sprite load, nothing happens here once the manager is
                            // gone: no references are added and no caller is told.
                            if (!live || !*live) return;
                            request->_bundleLoaded = true;
                            AssetBundleCache::AddBundleRefCnt(request->BundleName, request->_refCnt);
                            // The map may meanwhile hold a newer request under the same name, so
                            // pointers are compared and only this request's own entry is removed.
                            const bool ours = _sceneLoadingMap && _sceneLoadingMap->count(request->BundleName) &&
                                              _sceneLoadingMap->at(request->BundleName) == request;
                            // Removed before the callbacks run, so a request made inside one
                            // starts its own entry instead of joining a delegate that is being
                            // called. The lambda's shared pointer keeps this request alive.
                            if (ours) _sceneLoadingMap->erase(request->BundleName);
                            // A bundle that opened but holds no scenes counts as a failure too.
                            // The message reports a scene loading error for the path.
                            if (!bundle || bundle->GetAllScenePaths().empty()) {
                                engine::Log::Error("场景加载错误:" + filePath);
                                // Nobody will be called back, so nobody will give these references back: return them now,
                                // and let a later request start afresh.
                                AssetBundleCache::MinusBundleRefCnt(request->BundleName, request->_refCnt);
                                return;
                            }
                            // Calls everyone who joined during the load; the null argument is
                            // ignored by the chained wrappers.
                            request->_onLoadEnd(nullptr);
                        }));
    return true;
}

// ---- at once ----

engine::AssetPtr AssetBundleMgr::LoadAtOnce(const std::string& assetName, const std::string& bundleName,
                                            engine::AssetType* type) {
    if (bundleName.empty() || assetName.empty()) return nullptr;
    // The one-argument overload opens the bundle and its dependencies now but takes no reference.
    // One is added below only when the bundle contains the asset, so the early null returns leave
    // the count unchanged.
    auto bundle = LoadAssetBundle(bundleName);
    if (!bundle || !bundle->Contains(assetName)) return nullptr;
    AssetBundleCache::AddBundleRefCnt(bundleName, 1);
    return type ? bundle->LoadAsset(assetName, *type) : bundle->LoadAsset(assetName);
}

engine::AssetPtr AssetBundleMgr::LoadAssetImmediately(const std::string& filePath) {
    engine::MainThread::Check("AssetBundleMgr::LoadAssetImmediately");
    return LoadAtOnce(PathUtils::GetAssetName(filePath), PathUtils::PathToBundleName(filePath), nullptr);
}

engine::AssetPtr AssetBundleMgr::LoadAssetInBundleImmediately(const std::string& assetName,
                                                              const std::string& bundleName) {
    engine::MainThread::Check("AssetBundleMgr::LoadAssetInBundleImmediately");
    // Checked on the raw name, because GetBundleFileName always returns something ending in
    // ".content" and the empty check in LoadAtOnce would never catch it. An empty asset name is
    // left to that check.
    if (bundleName.empty()) return nullptr;
    return LoadAtOnce(assetName, GetBundleFileName(PathUtils::ToChannelBundleName(bundleName)), nullptr);
}

std::shared_ptr<engine::Sprite> AssetBundleMgr::LoadSpriteInAtlasImmediately(const std::string& assetName,
                                                                             const std::string& bundleName) {
    engine::MainThread::Check("AssetBundleMgr::LoadSpriteInAtlasImmediately");
    if (bundleName.empty()) return nullptr;
    // A local variable because LoadAtOnce takes the type by pointer, where null means an untyped
    // load.
    engine::AssetType sprite = engine::AssetType::Sprite;
    return engine::AssetCast<engine::Sprite>(
        LoadAtOnce(assetName, GetBundleFileName(PathUtils::ToChannelBundleName(bundleName)), &sprite));
}

std::shared_ptr<engine::TextAsset> AssetBundleMgr::LoadTextAssetImmediately(const std::string& filePath) {
    engine::MainThread::Check("AssetBundleMgr::LoadTextAssetImmediately");
    return engine::AssetCast<engine::TextAsset>(LoadAssetImmediately(filePath));
}

std::shared_ptr<engine::Sprite> AssetBundleMgr::LoadSpriteAssetImmediately(const std::string& filePath) {
    engine::MainThread::Check("AssetBundleMgr::LoadSpriteAssetImmediately");
    const std::string bundleName = PathUtils::PathToBundleName(filePath);
    if (_textureCacheMap) {
        if (auto it = _textureCacheMap->find(bundleName); it != _textureCacheMap->end()) {
            TextureAsset& record = *it->second;
            // A hit adds no bundle reference: the record stands for all its holders, and its last
            // release gives the bundle reference back.
            ++record.RefCount;
            engine::Log::Info("Load SoloSpriteFromCache:" + bundleName + ",RefCnt:" + std::to_string(record.RefCount));
            return record.RelateSprite;
        }
    }
    engine::AssetPtr asset = LoadAssetImmediately(filePath);
    // Nothing loaded means no bundle reference was taken: a cached hold would later give back a
    // reference nobody took, so nothing is cached.
    if (!asset) return nullptr;
    // An asset that is not a texture still gets a record, since its bundle reference has been
    // taken and UnloadSpriteAsset needs the record to return it.
    auto texture = ExactTexture(asset);
    auto sprite = AltasUtils::CreateSpriteFromTexture(texture);
    // The sprite is copied, not moved, because it is also the return value.
    AddToSpriteCache(bundleName, std::move(texture), sprite);
    return sprite;
}

// ---- inspection ----

const AssetBundleMgr::TextureAsset* AssetBundleMgr::GetTextureAsset(const std::string& bundleName) const {
    engine::MainThread::Check("AssetBundleMgr::GetTextureAsset");
    if (!_textureCacheMap) return nullptr;
    auto it = _textureCacheMap->find(bundleName);
    // The map keeps ownership. After the last release the record is cleared and pooled, so the
    // pointer must not be kept across an unload.
    return it == _textureCacheMap->end() ? nullptr : it->second.get();
}

const AssetBundleMgr::LoadRequest* AssetBundleMgr::GetSceneRequest(const std::string& bundleName) const {
    engine::MainThread::Check("AssetBundleMgr::GetSceneRequest");
    if (!_sceneLoadingMap) return nullptr;
    auto it = _sceneLoadingMap->find(bundleName);
    // Null also once the load has ended, since the request leaves the map at that point.
    return it == _sceneLoadingMap->end() ? nullptr : it->second.get();
}

} // namespace halvor
