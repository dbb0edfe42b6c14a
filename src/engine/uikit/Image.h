// A sprite drawn over the rectangle: stretched whole (simple), with its borders kept (sliced, for
// dialogs and bars that grow), or cut to a fill amount horizontally or vertically (filled, for
// progress bars). Without a sprite it is a plain rectangle in its colour.
#pragma once
#include <memory>

#include "engine/uikit/Graphic.h"

namespace engine::ui {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical };
    enum class OriginHorizontal { Left, Right };
    enum class OriginVertical { Bottom, Top };

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s);
    // Drawn instead of the sprite while set.
    const std::shared_ptr<Sprite>& overrideSprite() const { return overrideSprite_ ? overrideSprite_ : sprite_; }
    void SetOverrideSprite(std::shared_ptr<Sprite> s);
    Type type() const { return type_; }
    void SetType(Type t);
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m);
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount); // clamped to 0..1
    // 0: from the left (or bottom), 1: from the right (or top).
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    bool fillCenter = true;
    bool preserveAspect = false;

    std::shared_ptr<Texture> mainTexture() const override;
    // The rectangle takes the sprite's size in pixels.
    void SetNativeSize() override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    void SimpleQuad(VertexHelper& vh, Rect area, Rect uv) const;
    void Sliced(VertexHelper& vh, Rect area) const;
    void Filled(VertexHelper& vh, Rect area) const;
    Rect SpriteUv() const;

    std::shared_ptr<Sprite> sprite_, overrideSprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1;
    int fillOrigin_ = 0;
};

// A whole texture (or the uvRect part of it) over the rectangle.
class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> t);
    Rect uvRect() const { return uvRect_; }
    void SetUvRect(Rect r);
    std::shared_ptr<Texture> mainTexture() const override { return texture_; }
    void SetNativeSize() override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::shared_ptr<Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

} // namespace engine::ui
