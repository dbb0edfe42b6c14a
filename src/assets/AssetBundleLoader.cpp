/*
 * Tracks one bundle from its outstanding dependencies to its callbacks. The owner sets the
 * counter, each finished dependency lowers it, and the ready callback fires at zero or below.
 */
#include "assets/AssetBundleLoader.h"

namespace halvor {

AssetBundleLoader::AssetBundleLoader(std::string bundleName, LoadEndAction onLoadEnd, DependReadyAction onDependReady)
    : BundleName(std::move(bundleName)), _onDependReadyAction(std::move(onDependReady)) {
    _onLoadEndAction.Add(onLoadEnd);
}

void AssetBundleLoader::AddLoadEndAction(const LoadEndAction& onLoadEnd) { _onLoadEndAction.Add(onLoadEnd); }

void AssetBundleLoader::AddLoadEndToRemoveRefAction(const RemoveRefAction& onLoadEnd) {
    _onLoadEndToRemoveRefAction.Add(onLoadEnd);
}

void AssetBundleLoader::OnDependLoaded() {
    --LoadDependAssetBundleCnt;
    CheckAllDependLoaded();
}

void AssetBundleLoader::CheckAllDependLoaded() {
    if (LoadDependAssetBundleCnt <= 0 && _onDependReadyAction) _onDependReadyAction(this);
}

void AssetBundleLoader::OnLoadComplete(const std::shared_ptr<engine::AssetBundle>& bundle) {
    // The load callbacks may take the very reference a deferred release gives back; releasing
    // first would bring a fresh entry from 0 to -1 and unload it.
    if (!_onLoadEndAction.Empty()) _onLoadEndAction(bundle);
    if (!_onLoadEndToRemoveRefAction.Empty()) {
        auto releases = std::move(_onLoadEndToRemoveRefAction);
        _onLoadEndToRemoveRefAction.Clear();
        releases(BundleName);
    }
}

} // namespace halvor
