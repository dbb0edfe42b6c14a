// The request records the resource load component passes as user data through a bundle-stage request,
// so its success handlers know which asset to load next and whom to call. PrefabName is the file
// name without its extension.
#pragma once
#include <memory>
#include <string>

#include "engine/resources/Asset.h"
#include "engine/scene/Delegate.h"
#include "engine/resources/Sprite.h"

namespace halvor::OrinFramework {

using LoadObjectCallback = engine::Delegate<void(engine::AssetPtr)>;
using LoadSpriteCallback = engine::Delegate<void(std::shared_ptr<engine::Sprite>)>;
using LoadNameCallback = engine::Delegate<void(const std::string&)>;

struct LoadResourceInfo {
    LoadObjectCallback OnLoadEnd;
    std::string PrefabName;
    std::string BundleName;
};

struct LoadSpriteInfo {
    std::string PrefabName;
    std::string BundleName;
    LoadSpriteCallback OnLoadEnd;
};

struct PreloadResourceInfo {
    std::string PrefabName;
    std::string BundleName;
    LoadNameCallback OnLoadEnd;
};

struct LoadAssetInfo {
    LoadNameCallback OnLoadEnd;
    std::string PrefabName;
    std::string BundleName;
};

} // namespace halvor::OrinFramework
