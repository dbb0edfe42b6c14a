/*
 * Builds the quads for sprites and raw textures. Image first narrows its rectangle if the aspect
 * is to be kept, then branches on its type: one quad, a three by three grid, or a quad cut to the
 * fill amount. The override sprite, when set, replaces the normal one for texture, size, borders
 * and coordinates alike. Mesh space has y upwards while v runs downwards, which explains the
 * reversed vertical arithmetic in Sliced and Filled. RawImage skips sprites and maps its uvRect
 * directly.
 */
#include "engine/uikit/Image.h"

#include <algorithm>

#include "engine/uikit/RectTransform.h"

namespace engine::ui {
void Image::SetSprite(std::shared_ptr<Sprite> s) {
    sprite_ = std::move(s);
    SetAllDirty();
}
void Image::SetOverrideSprite(std::shared_ptr<Sprite> s) {
    overrideSprite_ = std::move(s);
    SetAllDirty();
}
void Image::SetType(Type t) {
    type_ = t;
    SetVerticesDirty();
}
void Image::SetFillMethod(FillMethod m) {
    fillMethod_ = m;
    SetVerticesDirty();
}
void Image::SetFillAmount(float amount) {
    // Clamping comes before the comparison, so 1.5 on a full image causes no rebuild.
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount == fillAmount_) return;
    fillAmount_ = amount;
    SetVerticesDirty();
}
void Image::SetFillOrigin(int origin) {
    fillOrigin_ = origin;
    SetVerticesDirty();
}

std::shared_ptr<Texture> Image::mainTexture() const {
    auto& s = overrideSprite();
    return s ? s->texture() : nullptr;
}

void Image::SetNativeSize() {
    auto& s = overrideSprite();
    if (!s || !rectTransform()) return;
    RectTransform* rt = rectTransform();
    // Both anchors on one point take the parent's size out of the result, so sizeDelta alone is
    // the size.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({s->rect().width, s->rect().height});
}

// Turns the sprite's pixel rectangle into texture fractions: 32 by 32 at (64, 32) in a 256 by 128
// texture gives {0.25, 0.25, 0.125, 0.25}. Without a usable texture the whole range is returned,
// which also avoids dividing by zero.
Rect Image::SpriteUv() const {
    auto& s = overrideSprite();
    if (!s || !s->texture() || s->texture()->width() <= 0 || s->texture()->height() <= 0) return {0, 0, 1, 1};
    float w = static_cast<float>(s->texture()->width()), h = static_cast<float>(s->texture()->height());
    Rect r = s->rect();
    return {r.x / w, r.y / h, r.width / w, r.height / h};
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    Rect area = rectTransform()->rect();
    if (preserveAspect && overrideSprite() && overrideSprite()->rect().height > 0 && area.height > 0) {
        float spriteRatio = overrideSprite()->rect().width / overrideSprite()->rect().height;
        // The area is too wide for the sprite, so width shrinks and the rest is split evenly. A
        // square sprite in 200 by 100 becomes 100 wide, shifted by 50. The other branch does the
        // same with height.
        if (area.width / area.height > spriteRatio) {
            float w = area.height * spriteRatio;
            area.x += (area.width - w) * 0.5f;
            area.width = w;
        } else {
            float h = area.width / spriteRatio;
            area.y += (area.height - h) * 0.5f;
            area.height = h;
        }
    }
    switch (type_) {
    case Type::Simple: SimpleQuad(vh, area, SpriteUv()); break;
    case Type::Sliced: Sliced(vh, area); break;
    case Type::Filled: Filled(vh, area); break;
    }
}

void Image::SimpleQuad(VertexHelper& vh, Rect area, Rect uv) const { vh.AddQuad(area, uv, Color32::From(color())); }

void Image::Sliced(VertexHelper& vh, Rect area) const {
    auto& s = overrideSprite();
    Sprite::Border b = s ? s->border() : Sprite::Border{};
    if (!s || (b.left == 0 && b.right == 0 && b.top == 0 && b.bottom == 0)) return SimpleQuad(vh, area, SpriteUv());
    // Borders shrink together when the rectangle is smaller than both of them.
    float sx = b.left + b.right > area.width ? area.width / (b.left + b.right) : 1.0f;
    float sy = b.bottom + b.top > area.height ? area.height / (b.bottom + b.top) : 1.0f;
    // Grid lines across the rectangle. With borders of 30 and 30 in a width of 40, sx is 2/3 and
    // the lines fall at 0, 20, 20 and 40: the middle column has no width left.
    const float xs[4] = {area.x, area.x + b.left * sx, area.x + area.width - b.right * sx, area.x + area.width};
    const float ys[4] = {area.y, area.y + b.bottom * sy, area.y + area.height - b.top * sy, area.y + area.height};
    Rect uv = SpriteUv();
    float tw = static_cast<float>(s->texture() ? s->texture()->width() : 1);
    float th = static_cast<float>(s->texture() ? s->texture()->height() : 1);
    // Texture borders are not scaled by sx, so a small rectangle squeezes the corners instead of
    // cropping them.
    const float us[4] = {uv.x, uv.x + b.left / tw, uv.x + uv.width - b.right / tw, uv.x + uv.width};
    // v grows downwards: the bottom row of the mesh takes the bottom of the sprite.
    const float vs[4] = {uv.y + uv.height, uv.y + uv.height - b.bottom / th, uv.y + b.top / th, uv.y};
    Color32 c = Color32::From(color());
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (!fillCenter && row == 1 && col == 1) continue;
            // Skips cells without area, from a zero border or a middle squeezed away.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            vh.AddQuad({xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]},
                       {us[col], vs[row + 1], us[col + 1] - us[col], vs[row] - vs[row + 1]}, c);
        }
}

void Image::Filled(VertexHelper& vh, Rect area) const {
    if (fillAmount_ <= 0) return;
    Rect uv = SpriteUv();
    if (fillMethod_ == FillMethod::Horizontal) {
        // Area and coordinates are cut by the same share, so the picture is revealed, not
        // squashed. At 0.25 of a 200 wide area from the right, the quad is 50 wide, starts 150 in,
        // and its u starts three quarters in.
        float w = area.width * fillAmount_, uw = uv.width * fillAmount_;
        if (fillOrigin_ == 1) {
            area.x += area.width - w;
            uv.x += uv.width - uw;
        }
        area.width = w;
        uv.width = uw;
    } else {
        // Because y and v run in opposite directions, just one of the two starts moves for either
        // origin. At 0.25 of a height of 100 from the bottom, y stays, the quad is 25 high and v
        // starts three quarters down.
        float h = area.height * fillAmount_, vh2 = uv.height * fillAmount_;
        if (fillOrigin_ == 1)
            area.y += area.height - h; // from the top: the top part of the picture
        else
            uv.y += uv.height - vh2; // from the bottom: its bottom part
        area.height = h;
        uv.height = vh2;
    }
    SimpleQuad(vh, area, uv);
}

// ---- RawImage ----

void RawImage::SetTexture(std::shared_ptr<Texture> t) {
    texture_ = std::move(t);
    SetAllDirty();
}
void RawImage::SetUvRect(Rect r) {
    uvRect_ = r;
    SetVerticesDirty();
}

void RawImage::SetNativeSize() {
    if (!texture_ || !rectTransform()) return;
    RectTransform* rt = rectTransform();
    rt->SetAnchorMax(rt->anchorMin());
    // Only the part chosen by uvRect counts: half the width of a 256 pixel texture gives 128.
    rt->SetSizeDelta({texture_->width() * uvRect_.width, texture_->height() * uvRect_.height});
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    Rect uv = uvRect_;
    if (texture_ && texture_->renderTexture()) { // drawn rows run bottom-up, loaded pictures top-down
        // Mirrors v within the whole texture: y 0.25 with height 0.5 becomes 0.75 with height
        // -0.5, the same band read the other way.
        uv.y = 1 - uv.y;
        uv.height = -uv.height;
    }
    vh.AddQuad(rectTransform()->rect(), uv, Color32::From(color()));
}

} // namespace engine::ui
