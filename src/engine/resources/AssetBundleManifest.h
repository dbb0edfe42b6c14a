// The content manifest: every bundle name and, for each, its direct and all (transitive) dependencies.
// Format (JSON): { "bundles": { "<name>": { "direct": [names], "all": [names] }, ... } }.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Asset.h"

namespace engine {

class AssetBundleManifest : public Asset {
public:
    static constexpr AssetType StaticType = AssetType::Manifest;
    struct Entry {
        std::vector<std::string> direct;
        std::vector<std::string> all;
    };

    AssetBundleManifest(std::string name, std::map<std::string, Entry> bundles)
        : Asset(AssetType::Manifest, std::move(name)), bundles_(std::move(bundles)) {}
    static std::shared_ptr<AssetBundleManifest> Parse(std::string name, std::string_view json,
                                                      std::string* error = nullptr);
    std::string ToJson() const;

    // Sorted by name.
    std::vector<std::string> GetAllAssetBundles() const;
    // Empty for a name the manifest does not list.
    std::vector<std::string> GetDirectDependencies(const std::string& bundle) const;
    std::vector<std::string> GetAllDependencies(const std::string& bundle) const;

protected:
    void ReleaseContents() override { bundles_.clear(); }

private:
    std::map<std::string, Entry> bundles_;
};

} // namespace engine
