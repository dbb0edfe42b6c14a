/*
 * Draws a world text by steering an ordinary Text on a shared overlay canvas. Each late frame
 * makes the label if it is gone, projects the object's position to the screen, and then either
 * hides the label or updates its text, colour, size and place. The label belongs to the overlay,
 * not to this object, so disabling and destroying have to be passed on to it by hand.
 */
#include "engine/uikit/TextMesh.h"

#include <cmath>

#include "engine/graphics/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/uikit/Canvas.h"
#include "engine/uikit/RectTransform.h"
#include "engine/uikit/Text.h"

namespace engine::ui {
namespace {

// One overlay canvas for every world text, under the UI; made again after a scene change took it.
Transform* Overlay() {
    static std::weak_ptr<SceneObject> overlay;
    // A destroyed object can still be held by someone, so a successful lock alone does not prove
    // it usable.
    if (auto o = overlay.lock(); o && !o->destroyed()) return o->transform();
    SceneObject* o = SceneObject::Create("WorldTexts");
    o->AddComponent<Canvas>()->sortingOrder = -1000;
    overlay = o->Weak();
    return o->transform();
}

} // namespace

void TextMesh::OnLateFrame() {
    Camera* camera = Camera::main();
    // Covers both the first frame and a label that went away together with its overlay; label_ is
    // valid only while this object lives.
    if (labelObject_.expired()) {
        SceneObject* o = SceneObject::Create(sceneObject()->name(), Overlay());
        auto* rt = RectTransform::Of(o);
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        label_ = o->AddComponent<Text>();
        label_->SetAlignment(TextAnchor::MiddleCenter);
        label_->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
        label_->SetVerticalOverflow(VerticalWrapMode::Overflow);
        label_->raycastTarget = false;
        labelObject_ = o->Weak();
    }
    Vector3 at = camera ? camera->WorldToScreenPoint(transform()->position()) : Vector3{};
    // A point behind the camera still projects to screen coordinates, so the depth has to decide.
    bool visible = camera && at.z > 0 && !text.empty();
    label_->sceneObject()->SetActive(visible);
    if (!visible) return;
    // A line's height on the screen: the screen distance of characterSize along the camera's up.
    Vector3 up = camera->transform()->rotation() * Vector3{0, 1, 0};
    // The camera's up is used rather than the object's, so turning the object does not change the
    // size of its text.
    Vector3 top = camera->WorldToScreenPoint(transform()->position() + up * characterSize);
    float pixels = std::hypot(top.x - at.x, top.y - at.y);
    label_->SetText(text);
    label_->SetColor(color);
    // Points at (100, 200) and (100, 224) give size 24. The lower bound keeps a far text from
    // reaching size 0.
    label_->SetFontSize(std::max(1, static_cast<int>(std::lround(pixels))));
    label_->rectTransform()->SetPosition({at.x, at.y, 0});
}

void TextMesh::OnDisable() {
    // The weak pointer is asked first, since label_ may dangle after a scene change.
    if (!labelObject_.expired()) label_->sceneObject()->SetActive(false);
}

void TextMesh::OnDestroy() {
    if (auto o = labelObject_.lock()) SceneObject::Destroy(o.get());
}

} // namespace engine::ui
