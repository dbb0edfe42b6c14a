// Opening a bundle file by full path, at once or over frames. Encoded files (all of ours) carry a
// header that the engine skips with the offset, and are opened without a CRC check.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/resources/AssetBundle.h"

namespace halvor::Utility {

class LoadResource {
public:
    static std::shared_ptr<engine::AssetBundle> LoadAssetBundle(const std::string& fullPath, bool isEncode,
                                                                std::uint64_t offset) {
        return engine::AssetBundle::LoadFromFile(fullPath, 0, isEncode ? offset : 0);
    }
    static std::shared_ptr<engine::AssetBundleCreateRequest> LoadAssetBundleAsync(const std::string& fullPath,
                                                                                  bool isEncode, std::uint64_t offset) {
        return engine::AssetBundle::LoadFromFileAsync(fullPath, 0, isEncode ? offset : 0);
    }
};

} // namespace halvor::Utility
