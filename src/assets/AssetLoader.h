// What loads assets over several frames for the asset bundle manager's asset-level requests: the
// framework's resource load component, which sits above the asset side and registers itself here
// while it is the framework's loader.
#pragma once
#include <string>

#include "assets/IResourceMgr.h"

namespace halvor {

class AssetLoader {
public:
    virtual ~AssetLoader() = default;
    // The asset named by the file name (without extension) from the bundle; onLoadEnd gets the object.
    virtual void Load(const std::string& fileName, const std::string& bundleName,
                      const IResourceMgr::ObjectCallback& onLoadEnd) = 0;
    // A sprite of that name from the bundle.
    virtual void LoadSprite(const std::string& fileName, const std::string& bundleName,
                            const IResourceMgr::SpriteCallback& onLoadEnd) = 0;

    // The registered loader, or nothing.
    static AssetLoader* Current() { return current_; }
    static void SetCurrent(AssetLoader* loader) { current_ = loader; }

private:
    static inline AssetLoader* current_ = nullptr;
};

} // namespace halvor
