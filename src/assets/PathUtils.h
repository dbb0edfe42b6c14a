// The bundle naming rules: an asset path or a caller's bundle name to the bundle name listed in the
// manifest, and the asset name inside the bundle. An empty result stands for "no name".
#pragma once
#include <string>

namespace halvor {

class PathUtils {
public:
    static inline const std::string OnlinePrefix = "online_";
    static inline const std::string MorvaPrefix = "morva_";

    // "Base/Prefabs/GameInitView" -> "base_prefabs_gameinitview.content"; edition paths get the
    // edition prefix. Empty for an empty path.
    static std::string PathToBundleName(const std::string& filePath);
    // The same rule with a given edition prefix (the content build names both editions' bundles).
    static std::string PathToBundleName(const std::string& filePath, const std::string& editionPrefix);
    // "Atlas_Common" -> "online_atlas_common" (no separators replaced, no suffix). Empty for an empty name.
    static std::string ToChannelBundleName(const std::string& bundleName);
    // The file name of the path without its extension: "Materials/Rock01.mat" -> "Rock01".
    static std::string GetAssetName(const std::string& filePath);
    // "online_" or "morva_", following AppConst::IsMorva() at the moment of the call.
    static const std::string& EditionPrefix();
};

} // namespace halvor
