// Raw bytes from a bundle (text, script or data files), readable as text.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/resources/Asset.h"

namespace engine {

class TextAsset : public Asset {
public:
    static constexpr AssetType StaticType = AssetType::Text;
    TextAsset(std::string name, std::vector<std::uint8_t> bytes)
        : Asset(AssetType::Text, std::move(name)), bytes_(std::move(bytes)) {}

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::string text() const { return std::string(bytes_.begin(), bytes_.end()); }

protected:
    void ReleaseContents() override { std::vector<std::uint8_t>().swap(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace engine
