// Writes bundle data in the format read by AssetBundle (see AssetBundle.h), for the content build and
// tests. The output depends only on what was added and in which order.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/resources/Asset.h"

namespace engine {

class AssetBundleWriter {
public:
    explicit AssetBundleWriter(std::string bundleName) : bundleName_(std::move(bundleName)) {}

    // Payloads below this size are always stored as they are.
    static constexpr std::size_t MinPackedSize = 1024;

    // compress packs the payload with zlib when it is at least MinPackedSize and that makes it smaller.
    void Add(AssetType type, std::string name, std::string path, std::vector<std::uint8_t> payload,
             bool compress = true);
    void Add(AssetType type, std::string name, std::string path, const std::string& payload, bool compress = true) {
        Add(type, std::move(name), std::move(path), std::vector<std::uint8_t>(payload.begin(), payload.end()),
            compress);
    }

    // The bundle data, preceded by `header` (the bytes a loader skips with its offset).
    std::vector<std::uint8_t> Write(const std::string& header = "") const;

private:
    struct Item {
        AssetType type;
        std::string name, path;
        std::uint8_t storage;
        std::uint32_t size;
        std::vector<std::uint8_t> stored;
    };
    std::string bundleName_;
    std::vector<Item> items_;
};

} // namespace engine
