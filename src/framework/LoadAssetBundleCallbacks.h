// The callback sets of the resource load component: what a bundle-stage request (open a bundle and its
// dependencies) or an asset-stage request (load one asset from an open bundle) calls when it succeeds,
// fails or makes progress. User data travels untouched from the request to its callbacks.
#pragma once
#include <any>
#include <memory>
#include <string>

#include "engine/resources/Asset.h"
#include "engine/resources/AssetBundle.h"
#include "engine/scene/Delegate.h"

namespace halvor::OrinFramework {

using LoadAssetBundleSuccessCallback =
    engine::Delegate<void(std::shared_ptr<engine::AssetBundle>, float, const std::any&)>;
using LoadAssetBundleFailureCallback = engine::Delegate<void(const std::string&, const std::string&, const std::any&)>;
using LoadAssetBundleUpdateCallback = engine::Delegate<void(const std::string&, float, const std::any&)>;
using LoadAssetSuccessCallback = engine::Delegate<void(engine::AssetPtr, float, const std::any&)>;
using LoadAssetFailureCallback = engine::Delegate<void(const std::string&, const std::string&, const std::any&)>;
using LoadAssetUpdateCallback = engine::Delegate<void(const std::string&, float, const std::any&)>;

// Success, failure and update of one request kind; failure and update fall back to defaults that do
// nothing when none was given.
template <class Success, class Failure, class Update> class LoadCallbacks {
public:
    explicit LoadCallbacks(Success success, Failure failure = {}, Update update = {})
        : m_SuccessCallback(std::move(success)), m_FailureCallback(std::move(failure)),
          m_UpdateCallback(std::move(update)) {}

    const Success& SuccessCallback() const { return m_SuccessCallback; }
    const Failure& FailureCallback() const { return m_FailureCallback ? m_FailureCallback : DefaultFailure(); }
    const Update& UpdateCallback() const { return m_UpdateCallback ? m_UpdateCallback : DefaultUpdate(); }

private:
    static const Failure& DefaultFailure() {
        static const Failure none([](const std::string&, const std::string&, const std::any&) {});
        return none;
    }
    static const Update& DefaultUpdate() {
        static const Update none([](const std::string&, float, const std::any&) {});
        return none;
    }

    Success m_SuccessCallback;
    Failure m_FailureCallback;
    Update m_UpdateCallback;
};

using LoadAssetBundleCallbacks =
    LoadCallbacks<LoadAssetBundleSuccessCallback, LoadAssetBundleFailureCallback, LoadAssetBundleUpdateCallback>;
using LoadAssetCallbacks = LoadCallbacks<LoadAssetSuccessCallback, LoadAssetFailureCallback, LoadAssetUpdateCallback>;

} // namespace halvor::OrinFramework
