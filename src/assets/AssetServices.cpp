/*
 * Hands AppMgr a factory rather than an object, so registering constructs no manager.
 */
#include "assets/AssetServices.h"

#include <memory>

#include "app/AppMgr.h"
#include "assets/AssetBundleMgr.h"

namespace halvor {

void RegisterAssetServices() {
    AppMgr::SetResourceMgrFactory([] { return std::make_unique<AssetBundleMgr>(); });
}

} // namespace halvor
