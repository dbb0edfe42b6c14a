// A resource manager that loads nothing, for running scripts without content: loads answer true (or
// call their completion at once) and give nothing back, releases do nothing, and the bundle-name
// questions are not implemented.
#pragma once
#include <any>
#include <stdexcept>
#include <string>

#include "assets/IResourceMgr.h"

namespace engine {
class SceneObject;
}

namespace halvor {

class NotImplementedError : public std::logic_error {
public:
    NotImplementedError() : std::logic_error("The method or operation is not implemented.") {}
};

class LocalResMgr : public IResourceMgr {
public:
    // The project path of the start scene; kept for the tools, nothing here reads it.
    static inline std::string StartScenePath = "Assets/Start.scene";

    bool Init() override { return true; }
    bool LoadAsset(const std::string&, const ObjectCallback&) override { return true; }
    bool LoadAssetInBundle(const std::string&, const std::string&, const ObjectCallback&) override { return true; }
    bool LoadSpriteInAtlas(const std::string&, const std::string&, const SpriteCallback&) override { return true; }
    bool LoadSpriteAsset(const std::string&, const SpriteCallback&) override { return true; }
    bool LoadAssetBundle(const std::string&, const DoneCallback& onLoadEnd) override;
    bool LoadSceneBundle(const std::string&, const DoneCallback& onLoadEnd) override;

    engine::AssetPtr LoadAssetImmediately(const std::string&) override { return nullptr; }
    engine::AssetPtr LoadAssetInBundleImmediately(const std::string&, const std::string&) override { return nullptr; }
    std::shared_ptr<engine::Sprite> LoadSpriteInAtlasImmediately(const std::string&, const std::string&) override {
        return nullptr;
    }
    std::shared_ptr<engine::Sprite> LoadSpriteAssetImmediately(const std::string&) override { return nullptr; }
    std::shared_ptr<engine::AssetBundle> LoadAssetBundle(const std::string&) override { return nullptr; }
    engine::AssetPtr LoadAssetWithBundleImmediately(const std::string&, const std::shared_ptr<engine::AssetBundle>&) {
        return nullptr;
    }

    void UnloadAsset(const std::string&, std::int32_t) override {}
    void UnloadAssetBundle(const std::string&, std::int32_t) override {}
    void UnloadSceneBundle(const std::string&, std::int32_t) override {}
    void UnloadSpriteAsset(const std::string&, std::int32_t) override {}
    void Reset() override {}
    void Clear() override {}

    std::string GetBundleFile(const std::string&) override { throw NotImplementedError(); }
    std::string GetBundleFileName(const std::string&) override { throw NotImplementedError(); }
    std::shared_ptr<engine::AssetBundleManifest> AssetBundleManifest() override { throw NotImplementedError(); }

    using ShowCallback = engine::Delegate<void(engine::SceneObject*)>;
    void ShowEntity(const std::string&, const ShowCallback&) {}
    void ShowEntity(const std::string&, const std::string&, const ShowCallback&) {}
    // Destroys the scene object when there is one.
    void HideEntity(engine::SceneObject* gameObject, const std::any& userData);
};

} // namespace halvor
