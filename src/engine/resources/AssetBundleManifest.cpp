/*
 * Converts the bundle dependency lists between JSON text and a map sorted by bundle name, and
 * answers lookups from that map. Parsing fills a local map and creates the asset only once every
 * entry has passed, so a caller gets a whole manifest or none. The lookups return copies, which
 * stay valid after the asset's contents are released.
 */
#include "engine/resources/AssetBundleManifest.h"

#include <nlohmann/json.hpp>

#include "engine/scene/Prefab.h"

namespace engine {

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::Parse(std::string name, std::string_view text,
                                                                std::string* error) {
    auto fail = [&](const char* why) -> std::shared_ptr<AssetBundleManifest> {
        if (error) *error = why;
        return nullptr;
    };
    // With exceptions turned off, malformed text comes back as a discarded value, so it fails by
    // the same route as a wrong top-level type.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("manifest is not a JSON object");
    auto list = j.find("bundles");
    if (list == j.end() || !list->is_object()) return fail("manifest without \"bundles\"");
    std::map<std::string, Entry> bundles;
    for (auto& [bundle, deps] : list->items()) {
        Entry e;
        if (!deps.is_object()) return fail("manifest entry is not an object");
        // A missing list is accepted and stays empty; only one that is present but cannot be
        // converted refuses the manifest.
        if (auto d = deps.find("direct"); d != deps.end() && !FromTemplateValue(*d, e.direct))
            return fail("bad \"direct\" list");
        if (auto a = deps.find("all"); a != deps.end() && !FromTemplateValue(*a, e.all))
            return fail("bad \"all\" list");
        bundles.emplace(bundle, std::move(e));
    }
    return std::make_shared<AssetBundleManifest>(std::move(name), std::move(bundles));
}

std::string AssetBundleManifest::ToJson() const {
    nlohmann::json list = nlohmann::json::object();
    // Both keys are written even when their lists are empty.
    for (auto& [bundle, e] : bundles_) list[bundle] = {{"direct", e.direct}, {"all", e.all}};
    return nlohmann::json{{"bundles", list}}.dump(1);
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    names.reserve(bundles_.size());
    for (auto& [bundle, e] : bundles_) names.push_back(bundle);
    return names;
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(const std::string& bundle) const {
    auto it = bundles_.find(bundle);
    return it == bundles_.end() ? std::vector<std::string>{} : it->second.direct;
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(const std::string& bundle) const {
    auto it = bundles_.find(bundle);
    return it == bundles_.end() ? std::vector<std::string>{} : it->second.all;
}

} // namespace engine
