// One open bundle in the bundle cache: the bundle, its name, the references held on it and the
// dependencies that every reference taken or given back on it also reaches.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/AssetBundle.h"

namespace halvor {

struct AssetBundleCacheData {
    std::shared_ptr<engine::AssetBundle> AssetData;
    std::string BundleName;
    std::int32_t RefCnt = 0;
    std::vector<std::string> DependBundles;
};

} // namespace halvor
