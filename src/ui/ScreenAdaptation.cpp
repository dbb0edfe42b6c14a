/*
 * Each component reads a size or a flag, computes a factor and writes the result back to
 * rectangles or texts. Work done on creation is not repeated when the screen size changes later.
 * The two authoring aids check their flag each frame and share one walk over the active objects.
 */
#include "ui/ScreenAdaptation.h"

#include <fmt/format.h>

#include "engine/platform/Device.h"
#include "engine/scene/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/uikit/Canvas.h"
#include "engine/uikit/RectTransform.h"
#include "engine/uikit/Text.h"

namespace halvor {

using engine::ui::RectTransform;

namespace {
// Visits the start object itself, then its children depth first. An inactive object cuts off its
// whole subtree.
template <class F> void ForEachActiveBelow(engine::Transform* t, F&& f) {
    if (!t->sceneObject()->activeInHierarchy()) return;
    f(t);
    for (std::size_t i = 0; i < t->childCount(); ++i) ForEachActiveBelow(t->GetChild(i), f);
}
} // namespace

void DynamicCanvasScaler::OnCreate() {
    auto* scaler = sceneObject()->GetComponent<engine::ui::CanvasScaler>();
    if (!scaler) return;
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    const engine::Vector2 ref = scaler->referenceResolution;
    // For a 1920 by 1080 reference, a 1024 by 768 screen has ratio 1.33 against 1.78 and matches
    // width.
    scaler->matchWidthOrHeight = (w / h < ref.x / ref.y) ? 0.0f : 1.0f;
}

void ScaleWithScreen::OnCreate() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    engine::Vector2 size = rt->sizeDelta();
    rt->SetSizeDelta({size.x * (static_cast<float>(engine::Screen::width()) / StandardSize.x),
                      size.y * (static_cast<float>(engine::Screen::height()) / StandardSize.y)});
}

void VillageImageScale::OnCreate() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    engine::Vector2 size = rt->sizeDelta();
    // A zero width would make the division below meaningless.
    if (size.x == 0) return;
    // A 720 by 360 image gets factor 1.5 and becomes 1080 by 540.
    const float factor = 1080.0f / size.x;
    rt->SetSizeDelta({size.x * factor, size.y * factor});
}

void UguiScaler::OnFrame() {
    if (!Start) return;
    // Clearing the flag keeps the factor from compounding frame after frame.
    Start = false;
    ForEachActiveBelow(transform(), [this](engine::Transform* t) {
        auto* rt = dynamic_cast<RectTransform*>(t);
        if (!rt) return;
        engine::Vector2 size = rt->sizeDelta();
        // The logged size is the one before scaling.
        engine::Log::Info(fmt::format("{}:({:.1f}, {:.1f})", t->sceneObject()->name(), size.x, size.y));
        rt->SetSizeDelta({size.x * Factor.x, size.y * Factor.y});
    });
}

void FontSetHelper::OnFrame() {
    if (!Set) return;
    Set = false;
    ForEachActiveBelow(transform(), [this](engine::Transform* t) {
        for (auto* text : t->sceneObject()->GetComponents<engine::ui::Text>()) {
            text->SetFont(ReplaceFont);
            text->SetFontStyle(static_cast<engine::ui::FontStyle>(Style));
        }
    });
}

engine::Vector2 RectTransformUtils::GetRealSize(const RectTransform* rectangle) {
    return rectangle ? rectangle->size() : engine::Vector2{};
}

} // namespace halvor
