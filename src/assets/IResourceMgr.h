// The resource manager as the shell and the scripts see it: initialised with the content manifest once
// the content is current, it opens bundles with their dependencies and takes back bundle references;
// cleared (every bundle unloaded) at quit. The asset-level requests join this interface with them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class AssetBundle;
class AssetBundleManifest;
} // namespace engine

namespace halvor {

class IResourceMgr {
public:
    virtual ~IResourceMgr() = default;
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
};

} // namespace halvor
