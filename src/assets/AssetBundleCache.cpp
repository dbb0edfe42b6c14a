/*
 * Keeps open bundles by name and unloads them by reference count. A bundle enters with count 0,
 * its users add references, and giving them back unloads it at zero or below. Loading marks, kept
 * in a second table, hold off that unloading until they are cleared.
 */
#include "assets/AssetBundleCache.h"

#include "engine/scene/MainThread.h"

namespace halvor {

bool AssetBundleCache::IsInCache(const std::string& bundleName) {
    engine::MainThread::Check("AssetBundleCache::IsInCache");
    return !bundleName.empty() && _CacheMap.count(bundleName);
}

std::shared_ptr<engine::AssetBundle> AssetBundleCache::GetCacheBundle(const std::string& bundleName) {
    engine::MainThread::Check("AssetBundleCache::GetCacheBundle");
    auto it = _CacheMap.find(bundleName);
    return it == _CacheMap.end() ? nullptr : it->second.AssetData;
}

// The pointer is good only until the entry is removed; adding other bundles does not move it.
const AssetBundleCacheData* AssetBundleCache::GetCacheData(const std::string& bundleName) {
    engine::MainThread::Check("AssetBundleCache::GetCacheData");
    auto it = _CacheMap.find(bundleName);
    return it == _CacheMap.end() ? nullptr : &it->second;
}

void AssetBundleCache::AddBundleToCache(std::shared_ptr<engine::AssetBundle> bundle, const std::string& bundleName,
                                        const std::vector<std::string>& dependBundles) {
    engine::MainThread::Check("AssetBundleCache::AddBundleToCache");
    // A second entry would lose the count held on the first, so a cached name is left as it is.
    if (!bundle || bundleName.empty() || _CacheMap.count(bundleName)) return;
    _CacheMap.emplace(bundleName, AssetBundleCacheData{std::move(bundle), bundleName, 0, dependBundles});
}

// Adding 2 to a bundle with two cached dependencies raises all three counts by 2. The
// dependencies' own lists are not followed, because the manager registers indirect dependencies
// here too.
void AssetBundleCache::AddBundleRefCnt(const std::string& bundleName, std::int32_t addCnt) {
    engine::MainThread::Check("AssetBundleCache::AddBundleRefCnt");
    auto it = _CacheMap.find(bundleName);
    if (it == _CacheMap.end()) return;
    it->second.RefCnt += addCnt;
    for (const auto& name : it->second.DependBundles) AddSingleBundleRefCount(name, addCnt);
    m_LoadingCacheMap[bundleName] = false;
}

// Touches this one entry and not its dependencies.
void AssetBundleCache::AddSingleBundleRefCount(const std::string& bundleName, std::int32_t addCnt) {
    engine::MainThread::Check("AssetBundleCache::AddSingleBundleRefCount");
    auto it = _CacheMap.find(bundleName);
    if (it == _CacheMap.end()) return;
    it->second.RefCnt += addCnt;
    m_LoadingCacheMap[bundleName] = false;
}

bool AssetBundleCache::IsLoadingAsset(const std::string& name) {
    engine::MainThread::Check("AssetBundleCache::IsLoadingAsset");
    auto it = m_LoadingCacheMap.find(name);
    return it != m_LoadingCacheMap.end() && it->second;
}

// The name must be in the table; MinusBundleRefCnt() has looked it up before calling.
void AssetBundleCache::Delete(const std::string& bundleName) {
    auto it = _CacheMap.find(bundleName);
    // Taken out of the table first, so no lookup during Unload() finds a closing bundle.
    auto bundle = std::move(it->second.AssetData);
    _CacheMap.erase(it);
    if (bundle) bundle->Unload(true);
}

void AssetBundleCache::MinusBundleRefCnt(const std::string& bundleName, std::int32_t refCnt) {
    engine::MainThread::Check("AssetBundleCache::MinusBundleRefCnt");
    auto it = _CacheMap.find(bundleName);
    if (it == _CacheMap.end()) return;
    it->second.RefCnt -= refCnt;
    std::vector<std::string> depends = it->second.DependBundles; // the entry may go below
    if (it->second.RefCnt <= 0) {
        if (IsLoadingAsset(bundleName)) return;
        Delete(bundleName);
    }
    for (const auto& name : depends) {
        auto dep = _CacheMap.find(name);
        if (dep == _CacheMap.end()) continue;
        // Each dependency is judged by its own count: one held at 3 and released by 1 stays open
        // at 2.
        dep->second.RefCnt -= refCnt;
        if (dep->second.RefCnt <= 0 && !IsLoadingAsset(name)) Delete(name);
    }
}

void AssetBundleCache::SetLoadingAsset(const std::string& name, bool isLoading) {
    engine::MainThread::Check("AssetBundleCache::SetLoadingAsset");
    m_LoadingCacheMap[name] = isLoading;
}

void AssetBundleCache::Clear() {
    engine::MainThread::Check("AssetBundleCache::Clear");
    // Moved aside so that the table is already empty while the bundles unload.
    auto entries = std::move(_CacheMap);
    _CacheMap.clear();
    for (auto& [name, data] : entries)
        if (data.AssetData) data.AssetData->Unload(true);
}

} // namespace halvor
