/*
 * Composes one texture on the CPU from several child images and hands it to the cloud's material.
 * InitCloud has to succeed first: it sizes the texture and records the children in hierarchy
 * order, which is the index SetCloudActive takes. Changes merely raise isChange; the next
 * UpdateMask rebuilds the whole mask, so several switches between two updates cost one rebuild.
 */
#include "render/CloudMask.h"

#include <algorithm>

#include "engine/scene/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace halvor {

void CloudMask::InitCloud() {
    cloudImg = sceneObject()->GetComponent<engine::ui::Image>();
    auto* rect = engine::ui::RectTransform::Of(sceneObject());
    if (!cloudImg || !rect || scale <= 0) {
        engine::Log::Error("CloudMask: needs a cloud image and a positive scale");
        return;
    }
    // A rect 200 units wide at scale 2 gives 100 pixels; the clamp keeps a huge rect or a tiny
    // scale within the texture limit.
    texWidth = std::clamp(static_cast<int>(rect->rect().width / scale), 0, engine::Texture::MaxSide);
    texHeight = std::clamp(static_cast<int>(rect->rect().height / scale), 0, engine::Texture::MaxSide);
    maskTex = std::make_shared<engine::Texture>("CloudMask", texWidth, texHeight);
    maskTex->SetFormat(engine::TextureFormat::ARGB32);
    maskTex->SetFilterMode(engine::FilterMode::Bilinear);
    childMaps.clear();
    engine::Transform* t = transform();
    for (std::size_t i = 0; i < t->childCount(); ++i) {
        engine::SceneObject* child = t->GetChild(i)->sceneObject();
        // Rebuilding the list switches all clouds back on. An entry without an image or rect is
        // kept so the indices still match the children; UpdateMask passes over it.
        childMaps.push_back({true, child->GetComponent<engine::ui::Image>(), engine::ui::RectTransform::Of(child)});
    }
    isChange = true;
}

void CloudMask::UpdateMask() {
    if (!isChange || !maskTex) return;
    isChange = false;
    auto& mask = maskTex->pixels();
    // Alpha is accumulated below, so without this the coverage of the previous build would remain.
    std::fill(mask.begin(), mask.end(), std::uint8_t{0});
    for (const ChildMap& child : childMaps) {
        if (!child.active || !child.img || !child.rectTrans) continue;
        const std::shared_ptr<engine::Texture> source = child.img->mainTexture();
        if (!source || source->pixels().empty()) continue;
        const engine::Vector2 at = child.rectTrans->anchoredPosition();
        // An anchored position of 30 at scale 2 starts at mask pixel 15. Negative offsets are
        // allowed, since whatever falls outside the mask is clipped pixel by pixel.
        const int ox = static_cast<int>(at.x / scale), oy = static_cast<int>(at.y / scale);
        // (i, j) count from the bottom-left in both pictures, whose rows are stored from the top.
        for (int j = 0; j < source->height(); ++j) {
            const int y = oy + j;
            if (y < 0 || y >= texHeight) continue;
            for (int i = 0; i < source->width(); ++i) {
                const int x = ox + i;
                if (x < 0 || x >= texWidth) continue;
                const std::uint8_t* s =
                    &source->pixels()[(static_cast<std::size_t>(source->height() - 1 - j) * source->width() + i) * 4];
                // With texHeight 100, y = 0 is stored row 99; four bytes make up a pixel.
                std::uint8_t* d = &mask[(static_cast<std::size_t>(texHeight - 1 - y) * texWidth + x) * 4];
                // Colour comes from the last child written here, so child order matters where
                // clouds overlap. Alpha is summed and capped: 200 + 100 gives 255 instead of
                // wrapping to 44.
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
                d[3] = static_cast<std::uint8_t>(std::min(255, d[3] + s[3]));
            }
        }
    }
    maskTex->MarkChanged();
    // The mask belongs to this cloud: never to the material every other graphic shares.
    if (cloudImg->material() == engine::ui::Graphic::defaultMaterial())
        cloudImg->SetMaterial(std::make_shared<engine::Material>("Cloud", "UI/Default"));
    cloudImg->material()->SetTexture("_Mask", maskTex);
    cloudImg->SetMaterialDirty();
}

void CloudMask::SetCloudActive(int index, bool active) {
    if (index < 0 || index >= static_cast<int>(childMaps.size())) {
        engine::Log::Error("CloudMask: no cloud " + std::to_string(index));
        return;
    }
    // Setting the state a cloud already has does not trigger a rebuild.
    if (childMaps[index].active != active) {
        childMaps[index].active = active;
        isChange = true;
    }
}

} // namespace halvor
