// The one table of open bundles with their reference counts. A bundle is unloaded with every object
// loaded from it when its count falls to zero, unless a load in progress still needs it (loading mark).
// Main thread only.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/AssetBundleCacheData.h"

namespace halvor {

class AssetBundleCache {
public:
    static bool IsInCache(const std::string& bundleName);
    static std::shared_ptr<engine::AssetBundle> GetCacheBundle(const std::string& bundleName);
    // Enters a new entry with count 0; nothing when the bundle is missing, the name empty or cached.
    static void AddBundleToCache(std::shared_ptr<engine::AssetBundle> bundle, const std::string& bundleName,
                                 const std::vector<std::string>& dependBundles);
    // On the entry and its registered dependencies; clears their loading marks.
    static void AddBundleRefCnt(const std::string& bundleName, std::int32_t addCnt);
    static void AddSingleBundleRefCount(const std::string& bundleName, std::int32_t addCnt);
    // On the entry and its registered dependencies, unloading what falls to zero unmarked.
    static void MinusBundleRefCnt(const std::string& bundleName, std::int32_t refCnt);
    static void SetLoadingAsset(const std::string& name, bool isLoading);
    // Unloads every cached bundle with its objects.
    static void Clear();

    // For inspection (tools, tests): the entry, or nothing.
    static const AssetBundleCacheData* GetCacheData(const std::string& bundleName);
    static bool IsLoadingAsset(const std::string& name);
    static std::size_t Count() { return _CacheMap.size(); }

private:
    static void Delete(const std::string& bundleName);

    static inline std::map<std::string, AssetBundleCacheData> _CacheMap;
    // Never pruned: bounded by the number of bundle names in the manifest.
    static inline std::map<std::string, bool> m_LoadingCacheMap;
};

} // namespace halvor
