#include "engine/uikit/InlineText.h"

#include <fmt/format.h>

#include "engine/scene/SceneObject.h"
#include "engine/uikit/Image.h"
#include "engine/uikit/RectTransform.h"

namespace engine::ui {
namespace {

// A picture stands in the laid-out text as this glyph (a CJK character: one em wide, drawn, and a
// place where lines may break), coloured with a marker whose blue channel is the picture's number; its
// quad gives the place and is then dropped from the mesh.
constexpr const char* Placeholder = "\u56D7";
constexpr std::uint8_t MarkerRed = 0xFE, MarkerGreen = 0x01;
constexpr std::size_t MaxPictures = 256;

} // namespace

std::shared_ptr<Sprite> InlineText::Resolve(const std::string& name) const {
    auto it = sprites.find(name);
    if (it != sprites.end()) return it->second;
    return spriteResolver ? spriteResolver(name) : nullptr;
}

void InlineText::SetInlineText(const std::string& text) {
    source_ = text;
    std::string laid;
    std::vector<std::string> names;
    std::size_t at = 0;
    for (;;) {
        std::size_t open = text.find("<sprite=", at);
        std::size_t close = open == std::string::npos ? open : text.find('>', open);
        if (close == std::string::npos || names.size() == MaxPictures) {
            laid += text.substr(at);
            break;
        }
        laid += text.substr(at, open - at);
        laid +=
            fmt::format("<color=#{:02X}{:02X}{:02X}FF>{}</color>", MarkerRed, MarkerGreen, names.size(), Placeholder);
        names.push_back(text.substr(open + 8, close - open - 8));
        at = close + 1;
    }
    while (pool_.size() < names.size()) {
        auto* o = SceneObject::Create(fmt::format("Picture{}", pool_.size()), transform());
        auto* rt = RectTransform::Of(o);
        rt->SetAnchorMin({0.5f, 0.5f});
        rt->SetAnchorMax({0.5f, 0.5f});
        auto* image = o->AddComponent<Image>();
        image->raycastTarget = false;
        pool_.push_back(image);
    }
    pictures_.clear();
    for (std::size_t i = 0; i < pool_.size(); ++i) {
        bool used = i < names.size();
        pool_[i]->sceneObject()->SetActive(false);
        if (!used) continue;
        pool_[i]->SetSprite(Resolve(names[i]));
        pictures_.push_back({names[i], pool_[i], {}, false});
    }
    SetSupportRichText(true);
    SetText(laid);
}

void InlineText::OnPopulateMesh(VertexHelper& vh) {
    VertexHelper all;
    Text::OnPopulateMesh(all);
    for (auto& p : pictures_) p.placed = false;
    const auto& v = all.vertices();
    for (std::size_t i = 0; i + 3 < v.size(); i += 4) {
        Color32 c = v[i].color;
        if (c.r == MarkerRed && c.g == MarkerGreen && c.b < pictures_.size()) {
            Picture& p = pictures_[c.b];
            // A square of the font size, centred on the glyph.
            float cx = (v[i].position.x + v[i + 2].position.x) / 2, cy = (v[i].position.y + v[i + 2].position.y) / 2;
            auto side = static_cast<float>(fontSize());
            p.area = {cx - side / 2, cy - side / 2, side, side};
            p.placed = true;
            continue;
        }
        vh.AddUIVertexQuad({v[i], v[i + 1], v[i + 2], v[i + 3]});
    }
    Rect r = rectTransform()->rect();
    for (auto& p : pictures_) {
        p.image->sceneObject()->SetActive(p.placed);
        if (!p.placed) continue;
        auto* rt = p.image->rectTransform();
        rt->SetSizeDelta({p.area.width, p.area.height});
        // Anchored at the label's centre: shift from its pivot-relative local space.
        rt->SetAnchoredPosition(
            {p.area.x + p.area.width / 2 - (r.x + r.width / 2), p.area.y + p.area.height / 2 - (r.y + r.height / 2)});
    }
}

} // namespace engine::ui
