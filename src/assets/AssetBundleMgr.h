// The resource manager of the running game: owns the content manifest, knows which bundles exist,
// opens bundles with their dependencies at once or over several frames (requests for one bundle share
// one loader), and gives references back, deferring those that arrive while the bundle still loads.
// The counts themselves live in the bundle cache. Main thread only.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "assets/AssetBundleLoader.h"
#include "assets/IResourceMgr.h"
#include "engine/resources/AssetBundleManifest.h"
#include "engine/scene/Delegate.h"
#include "engine/resources/Sprite.h"
#include "assets/ObjectPool.h"

namespace engine {
class Routine;
} // namespace engine

namespace halvor {

class AssetBundleMgr : public IResourceMgr {
public:
    using BundleAction = AssetBundleLoader::LoadEndAction;

    // One record of the sprite cache: a texture loaded from its bundle and the sprite made from it.
    struct TextureAsset {
        std::shared_ptr<engine::Texture> Texture;
        std::shared_ptr<engine::Sprite> RelateSprite;
        std::int32_t RefCount = 0;
    };
    // One scene bundle request while its bundle loads.
    struct LoadRequest {
        engine::MulticastDelegate<void(engine::AssetPtr)> _onLoadEnd;
        std::int32_t _refCnt = 1;
        bool _bundleLoaded = false;
        std::string FilePath;
        std::string BundleName;
        std::string AssetName;
    };
    static constexpr int TextureAssetPoolSize = 10;

    AssetBundleMgr();
    ~AssetBundleMgr() override;

    bool Init() override;
    std::shared_ptr<engine::AssetBundle> LoadAssetBundle(const std::string& bundleName) override;
    void UnloadAsset(const std::string& filePath, std::int32_t refCnt) override;
    void UnloadAssetBundle(const std::string& bundleName, std::int32_t refCnt) override;
    void UnloadSceneBundle(const std::string& filePath, std::int32_t refCnt) override;
    void Reset() override;
    void Clear() override;
    std::string GetBundleFile(const std::string& bundleName) override;
    std::string GetBundleFileName(const std::string& bundleName) override;
    std::shared_ptr<engine::AssetBundleManifest> AssetBundleManifest() override;

    bool HaveBundle(const std::string& bundleName) const;
    // Opens the bundle over several frames; onLoadEnd (or, when the bundle is already loading,
    // onLoading) receives it. Called back at once when the bundle is cached.
    bool GetAssetBundleAsync(const std::string& bundleName, const BundleAction& onLoadEnd,
                             const BundleAction& onLoading = {});

    // Asset-level requests (AssetBundleMgrRequests.cpp).
    using IResourceMgr::LoadAssetBundle;
    bool LoadAsset(const std::string& filePath, const ObjectCallback& onLoadEnd) override;
    bool LoadAssetInBundle(const std::string& assetName, const std::string& bundleName,
                           const ObjectCallback& onLoadEnd) override;
    bool LoadSpriteInAtlas(const std::string& assetName, const std::string& bundleName,
                           const SpriteCallback& onLoadEnd) override;
    std::shared_ptr<engine::Sprite> LoadSpriteInAtlasImmediately(const std::string& assetName,
                                                                 const std::string& bundleName) override;
    engine::AssetPtr LoadAssetImmediately(const std::string& filePath) override;
    engine::AssetPtr LoadAssetInBundleImmediately(const std::string& assetName, const std::string& bundleName) override;
    bool LoadSpriteAsset(const std::string& filePath, const SpriteCallback& onLoadEnd) override;
    std::shared_ptr<engine::Sprite> LoadSpriteAssetImmediately(const std::string& filePath) override;
    void UnloadSpriteAsset(const std::string& filePath, std::int32_t refCnt) override;
    bool LoadAssetBundle(const std::string& bundleName, const DoneCallback& onLoadEnd) override;
    bool LoadSceneBundle(const std::string& filePath, const DoneCallback& onLoadEnd) override;
    bool LoadTextAsset(const std::string& filePath, const TextCallback& onLoadEnd);
    std::shared_ptr<engine::TextAsset> LoadTextAssetImmediately(const std::string& filePath);

    // For inspection (tests, diagnostics): the sprite-cache record of a bundle, the scene request of a
    // bundle, the free records of the sprite-cache pool.
    const TextureAsset* GetTextureAsset(const std::string& bundleName) const;
    const LoadRequest* GetSceneRequest(const std::string& bundleName) const;
    int TextureAssetPoolCount() const { return _textureAssetPool ? _textureAssetPool->Count() : 0; }

    // For inspection (tests, diagnostics): whether a loader for the bundle is running.
    bool IsLoading(const std::string& bundleName) const { return _assetbundleloadingMap.count(bundleName) != 0; }

private:
    void OnAssetBundleDependReady(AssetBundleLoader* loader);
    engine::Routine OpenOverFrames(std::shared_ptr<AssetBundleLoader> loader);
    void FailLoader(const std::string& bundleName);
    std::shared_ptr<engine::AssetBundle> OpenAtOnce(const std::string& bundleName, std::set<std::string>& opening);
    bool RequestAsset(const std::string& assetName, const std::string& bundleName, const ObjectCallback& onLoadEnd);
    engine::AssetPtr LoadAtOnce(const std::string& assetName, const std::string& bundleName, engine::AssetType* type);
    void AddToSpriteCache(const std::string& bundleName, std::shared_ptr<engine::Texture> texture,
                          std::shared_ptr<engine::Sprite> sprite);
    void OnSceneBundleLoaded(const std::shared_ptr<LoadRequest>& request,
                             const std::shared_ptr<engine::AssetBundle>& bundle);

    std::unordered_map<std::string, std::shared_ptr<AssetBundleLoader>> _assetbundleloadingMap;
    std::shared_ptr<engine::AssetBundleManifest> _bundleManifest;
    std::unordered_map<std::string, bool> _bundleNameMap;
    std::string _bundlePath;
    std::shared_ptr<engine::AssetBundle> _manifestBundle;
    std::unique_ptr<std::unordered_map<std::string, std::shared_ptr<LoadRequest>>> _sceneLoadingMap;
    std::unique_ptr<ObjectPool<TextureAsset>> _textureAssetPool;
    std::unique_ptr<std::unordered_map<std::string, std::unique_ptr<TextureAsset>>> _textureCacheMap;
    std::string _keyBuilder;      // reused for file keys
    std::shared_ptr<bool> _alive; // lets routines still running notice the manager is gone
};

} // namespace halvor
