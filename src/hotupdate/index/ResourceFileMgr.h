// The local resource index: for every content file listed in "files.txt", where it is read from now.
// A copy under the local content root always wins over the packaged one. Main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "hotupdate/index/ResourceFileInfo.h"

namespace engine {
class HttpRequest;
class AssetBundle;
class AssetBundleCreateRequest;
} // namespace engine

namespace halvor {

// Index entries by relative name, kept in the order they were listed.
class ResourceFileMap {
public:
    std::shared_ptr<ResourceFileInfo> Find(const std::string& name) const;
    // False (and nothing changes) when the name is already listed.
    bool Add(std::shared_ptr<ResourceFileInfo> info);
    std::size_t size() const { return entries_.size(); }
    const std::vector<std::shared_ptr<ResourceFileInfo>>& entries() const { return entries_; }

private:
    std::vector<std::shared_ptr<ResourceFileInfo>> entries_;
    std::unordered_map<std::string, std::shared_ptr<ResourceFileInfo>> byName_;
};

class ResourceFileMgr {
public:
    // Creates the local content root, then loads the local index, or the packaged one when there is
    // no local index.
    static void Init();
    // Builds the map from index lines and the files found under the local content root.
    static void InitEx(const std::vector<std::string>& lines);
    // Takes a ready map unchanged.
    static void Init(ResourceFileMap fileMap);
    // Marks files as present in the local content root (after an update).
    static void SetStorageFiles(const std::vector<std::string>& names);

    // Empty (and an error logged) when the file is not listed.
    static std::shared_ptr<const ResourceFileInfo> GetFileInfo(const std::string& fileName);
    // Calls action with every listed name, in index order.
    static void ForeachFile(const std::function<void(const std::string&)>& action);

    // Opens a listed bundle file at its load path, skipping the header; empty when not listed or
    // unreadable. The asynchronous form logs the name first.
    static std::shared_ptr<engine::AssetBundle> LoadAssetBundle(const std::string& fileName);
    static std::shared_ptr<engine::AssetBundleCreateRequest> LoadAssetBundleAsync(const std::string& fileName);
    // A web request (not yet sent) on the load path: "file://" in front for local files, packaged
    // paths as they are. Empty when not listed.
    static std::shared_ptr<engine::HttpRequest> LoadAssetBundleWWW(const std::string& fileName);

    // Packaged files are read by relative name through the packaged-content reader, local files from
    // their load path. Nothing when the file is not listed or cannot be read.
    static std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::string& fileName);
    static std::optional<std::vector<std::string>> ReadAllLines(const std::string& fileName);
    static std::optional<std::string> ReadAllText(const std::string& fileName);

private:
    static ResourceFileMap& Map();
};

} // namespace halvor
