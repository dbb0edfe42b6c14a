// A picture in memory, RGBA with 8 bits per channel, rows from the top. Decodes PNG and JPEG (safely:
// any malformed or oversized picture is refused with a message) and encodes PNG.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/resources/Asset.h"
#include "engine/scene/Math.h"

namespace engine {

// How a picture is meant to be stored: pixels are RGBA8 in memory either way; RGB24 pictures are
// opaque and encode to PNG without an alpha channel.
enum class TextureFormat { RGBA32, ARGB32, RGB24 };
enum class FilterMode { Point, Bilinear };

class RenderTexture;

class Texture : public Asset {
public:
    static constexpr AssetType StaticType = AssetType::Texture;
    // Pictures larger than this on either side are refused before any pixel memory is taken.
    static constexpr int MaxSide = 8192;

    Texture(std::string name, int width, int height);
    // The engine's plain white 4x4 picture, shared; drawn where a graphic has no texture of its own.
    static const std::shared_ptr<Texture>& whiteTexture();
    Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba);
    // Shows what is drawn into the target (no pixels of its own), so graphics can display a camera's view.
    explicit Texture(std::shared_ptr<RenderTexture> target);
    const std::shared_ptr<RenderTexture>& renderTexture() const { return renderTexture_; }

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::vector<std::uint8_t>& pixels() { return pixels_; }

    // Bumped by whoever changes the pixels, so copies on the graphics device know to follow.
    std::uint64_t revision() const { return revision_; }
    void MarkChanged() { ++revision_; }

    TextureFormat format() const { return format_; }
    void SetFormat(TextureFormat format) { format_ = format; }
    FilterMode filterMode() const { return filterMode_; }
    void SetFilterMode(FilterMode mode) {
        filterMode_ = mode;
        MarkChanged();
    }

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);

    // PNG or JPEG by content; nothing (and the reason in error, when given) for anything else.
    static std::shared_ptr<Texture> Decode(std::string name, std::span<const std::uint8_t> bytes,
                                           std::string* error = nullptr);
    static std::shared_ptr<Texture> DecodePng(std::string name, std::span<const std::uint8_t> bytes,
                                              std::string* error = nullptr);
    static std::shared_ptr<Texture> DecodeJpeg(std::string name, std::span<const std::uint8_t> bytes,
                                               std::string* error = nullptr);
    // The picture as a PNG file (RGB for RGB24 pictures, else RGBA); empty after Destroy.
    std::vector<std::uint8_t> EncodePng() const;

protected:
    void ReleaseContents() override;

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    std::shared_ptr<RenderTexture> renderTexture_;
    std::uint64_t revision_ = 0;
    TextureFormat format_ = TextureFormat::RGBA32;
    FilterMode filterMode_ = FilterMode::Bilinear;
};

} // namespace engine
