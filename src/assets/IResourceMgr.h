// The resource manager as the shell and the scripts see it: initialised with the content manifest once
// the content is current, it opens bundles with their dependencies and takes back bundle references;
// cleared (every bundle unloaded) at quit. The asset-level requests join this interface with them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/resources/Asset.h"
#include "engine/scene/DelegateFwd.h"

namespace engine {
class AssetBundle;
class AssetBundleManifest;
class Sprite;
class TextAsset;
} // namespace engine

namespace halvor {

class IResourceMgr {
public:
    virtual ~IResourceMgr() = default;

    // The shell's resource manager: the one AppMgr made at start (or a test's), or nothing.
    static IResourceMgr* Current() { return Slot().get(); }
    static void SetCurrent(std::unique_ptr<IResourceMgr> mgr) { Slot() = std::move(mgr); }

    // False when the content manifest cannot be opened.
    virtual bool Init() = 0;
    // Opens a bundle listed in the manifest, and its dependencies, at once; takes no reference.
    virtual std::shared_ptr<engine::AssetBundle> LoadAssetBundle(const std::string& bundleName) = 0;
    // Give back refCnt references on the bundle named by an asset path, a bundle name or a scene path.
    virtual void UnloadAsset(const std::string& filePath, std::int32_t refCnt) = 0;
    virtual void UnloadAssetBundle(const std::string& bundleName, std::int32_t refCnt) = 0;
    virtual void UnloadSceneBundle(const std::string& filePath, std::int32_t refCnt) = 0;
    // Clear() then Init().
    virtual void Reset() = 0;
    virtual void Clear() = 0;
    // "asset/" + bundle name: the bundle's key in the resource file index.
    virtual std::string GetBundleFile(const std::string& bundleName) = 0;
    // The name with ".content" appended unless it already ends so; no other change.
    virtual std::string GetBundleFileName(const std::string& bundleName) = 0;
    virtual std::shared_ptr<engine::AssetBundleManifest> AssetBundleManifest() = 0;

    // Asset-level requests. Several-frames loads call back on a later frame (never on failure);
    // at-once loads return nothing on failure. A manager that serves only bundles refuses them.
    using ObjectCallback = engine::Delegate<void(engine::AssetPtr)>;
    using SpriteCallback = engine::Delegate<void(std::shared_ptr<engine::Sprite>)>;
    using TextCallback = engine::Delegate<void(std::shared_ptr<engine::TextAsset>)>;
    using DoneCallback = engine::Delegate<void()>;
    virtual bool LoadAsset(const std::string& /*filePath*/, const ObjectCallback& /*onLoadEnd*/) { return false; }
    virtual bool LoadAssetInBundle(const std::string& /*assetName*/, const std::string& /*bundleName*/,
                                   const ObjectCallback& /*onLoadEnd*/) {
        return false;
    }
    virtual bool LoadSpriteInAtlas(const std::string& /*assetName*/, const std::string& /*bundleName*/,
                                   const SpriteCallback& /*onLoadEnd*/) {
        return false;
    }
    virtual std::shared_ptr<engine::Sprite> LoadSpriteInAtlasImmediately(const std::string& /*assetName*/,
                                                                         const std::string& /*bundleName*/) {
        return nullptr;
    }
    virtual engine::AssetPtr LoadAssetImmediately(const std::string& /*filePath*/) { return nullptr; }
    virtual engine::AssetPtr LoadAssetInBundleImmediately(const std::string& /*assetName*/,
                                                          const std::string& /*bundleName*/) {
        return nullptr;
    }
    virtual bool LoadSpriteAsset(const std::string& /*filePath*/, const SpriteCallback& /*onLoadEnd*/) { return false; }
    virtual std::shared_ptr<engine::Sprite> LoadSpriteAssetImmediately(const std::string& /*filePath*/) {
        return nullptr;
    }
    virtual void UnloadSpriteAsset(const std::string& /*filePath*/, std::int32_t /*refCnt*/) {}
    virtual bool LoadAssetBundle(const std::string& /*bundleName*/, const DoneCallback& /*onLoadEnd*/) { return false; }
    virtual bool LoadSceneBundle(const std::string& /*filePath*/, const DoneCallback& /*onLoadEnd*/) { return false; }

private:
    static std::unique_ptr<IResourceMgr>& Slot() {
        static std::unique_ptr<IResourceMgr> slot;
        return slot;
    }
};

} // namespace halvor
