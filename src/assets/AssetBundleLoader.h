// One bundle the asset bundle manager is opening over several frames: its outstanding dependencies,
// the callbacks waiting for it and the releases deferred until it is open.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/AssetBundle.h"
#include "engine/scene/Delegate.h"

namespace halvor {

class AssetBundleLoader {
public:
    using LoadEndAction = engine::Delegate<void(std::shared_ptr<engine::AssetBundle>)>;
    using DependReadyAction = engine::Delegate<void(AssetBundleLoader*)>;
    using RemoveRefAction = engine::Delegate<void(const std::string&)>;

    AssetBundleLoader(std::string bundleName, LoadEndAction onLoadEnd, DependReadyAction onDependReady);

    std::string BundleName;
    std::int32_t LoadDependAssetBundleCnt = 0;
    std::vector<std::string> Depends;

    void AddLoadEndAction(const LoadEndAction& onLoadEnd);
    void AddLoadEndToRemoveRefAction(const RemoveRefAction& onLoadEnd);
    void OnDependLoaded();
    void CheckAllDependLoaded();
    // Completion callbacks first, then the deferred releases, which are used up.
    void OnLoadComplete(const std::shared_ptr<engine::AssetBundle>& bundle);

private:
    engine::MulticastDelegate<void(std::shared_ptr<engine::AssetBundle>)> _onLoadEndAction;
    DependReadyAction _onDependReadyAction;
    engine::MulticastDelegate<void(const std::string&)> _onLoadEndToRemoveRefAction;
};

} // namespace halvor
