// A rectangle of a texture with a pivot, as drawn by images: the texture, the area in pixels and the
// pivot relative to that area (0.5, 0.5 is the centre).
#pragma once
#include <memory>

#include "engine/resources/Asset.h"
#include "engine/scene/Math.h"
#include "engine/resources/Texture.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(Rect a, Rect b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

class Sprite : public Asset {
public:
    static constexpr AssetType StaticType = AssetType::Sprite;
    Sprite(std::string name, std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot)
        : Asset(AssetType::Sprite, std::move(name)), texture_(std::move(texture)), rect_(rect), pivot_(pivot) {}

    // A sprite over the whole texture, pivot at the centre.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture) {
        if (!texture) return nullptr;
        Rect r{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
        std::string name = texture->name();
        return std::make_shared<Sprite>(std::move(name), std::move(texture), r, Vector2{0.5f, 0.5f});
    }

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
    Rect rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }
    // Edges in pixels kept unstretched by sliced images: left, bottom, right, top.
    struct Border {
        float left = 0, bottom = 0, right = 0, top = 0;
    };
    Border border() const { return border_; }
    void SetBorder(Border border) { border_ = border; }

    // Set while loading: where the texture is to be found.
    const AssetRef& textureRef() const { return textureRef_; }
    void SetTextureRef(AssetRef ref) { textureRef_ = std::move(ref); }

protected:
    void ReleaseContents() override { texture_.reset(); }

private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vector2 pivot_;
    Border border_;
    AssetRef textureRef_;
};

} // namespace engine
