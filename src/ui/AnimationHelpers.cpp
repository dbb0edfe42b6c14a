#include "ui/AnimationHelpers.h"

#include <algorithm>

#include "engine/scene/ComponentsInChildren.h"
#include "engine/platform/Input.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/animation/ValueTween.h"
#include "engine/uikit/CanvasRenderer.h"
#include "engine/uikit/Image.h"

namespace halvor {

using namespace engine;
using namespace engine::ui;

void ImageAnimation::OnFrame() {
    if (!ready) return;
    deltaTime += Time::deltaTime();
    if (deltaTime < frameInterval) return;
    // Subtracting the interval instead of clearing the total keeps the surplus: at 0.1 s, a total
    // of 0.13 leaves 0.03 towards the next step.
    deltaTime -= frameInterval;
    // The index begins at -1, so the first step shows frame 0. Three frames run 0, 1, 2 and wrap
    // to 0, where a non-looping run ends.
    if (idx < static_cast<int>(spriteFrames.size()) - 1) {
        ++idx;
    } else {
        idx = 0;
        if (!loop) ready = false;
    }
    auto* image = sceneObject()->GetComponent<Image>();
    if (image && spriteFrames[idx]) image->SetOverrideSprite(spriteFrames[idx]);
}

// Looks the graphics up once, inactive ones included. IncludeChildren therefore has to be set
// before alpha is first read or written, and graphics added later are not picked up.
void TweenAlphaUGUI::Cache() {
    if (mCached) return;
    mCached = true;
    uguiElement = sceneObject()->GetComponent<Graphic>();
    if (!uguiElement) uguiElement = sceneObject()->GetComponentInChildren<Graphic>(true);
    if (!IncludeChildren) return;
    for (std::size_t i = 0; i < transform()->childCount(); ++i)
        CollectInChildren(transform()->GetChild(i)->sceneObject(), true, childrenGraphicElements);
}

float TweenAlphaUGUI::value() {
    Cache();
    return uguiElement ? uguiElement->color().a : 1.0f;
}

void TweenAlphaUGUI::SetValue(float alpha) {
    Cache();
    auto set = [alpha](Graphic* g) {
        Color c = g->color();
        c.a = alpha;
        g->SetColor(c);
    };
    if (uguiElement) set(uguiElement);
    // The main graphic may have been found on a child and so be in this list too; it is already
    // set.
    for (auto* g : childrenGraphicElements)
        if (g != uguiElement) set(g);
}

TweenAlphaUGUI* TweenAlphaUGUI::Begin(SceneObject* object, float duration, float alpha, float delay) {
    if (!object) return nullptr;
    auto* tween = object->GetComponent<TweenAlphaUGUI>();
    if (!tween) tween = object->AddComponent<TweenAlphaUGUI>();
    // Read before anything is applied, so a reused tween continues from the alpha now showing.
    tween->from = tween->value();
    tween->to = alpha;
    tween->duration = duration;
    tween->delay = delay;
    if (duration <= 0) {
        tween->Sample(1, true);
        tween->SetEnabled(false);
        return tween;
    }
    tween->PlayForward();
    tween->ResetToBeginning();
    return tween;
}

void TextGradientColor::ModifyMesh(VertexHelper& vh) {
    if (!isActiveAndEnabled()) return;
    std::vector<UIVertex> stream;
    vh.GetUIVertexStream(stream);
    // Six vertices make the two triangles of one glyph quad, hence the repeated corners. Vertex 7
    // gives 7 % 6 = 1, a top corner of the second glyph.
    static constexpr bool top[6] = {true, true, false, false, false, true};
    for (std::size_t i = 0; i < stream.size(); ++i) stream[i].color = top[i % 6] ? topColor : bottomColor;
    vh.Clear();
    vh.AddUIVertexTriangleStream(stream);
}

Graphic* CustomImage::Target() {
    if (!graphic) graphic = sceneObject()->GetComponent<Graphic>();
    return graphic;
}

void CustomImage::SetSize(float value) {
    Graphic* g = Target();
    // Only a material of the image's own: the shared default one is never written.
    if (g && g->material() != Graphic::defaultMaterial()) g->material()->SetFloat("_Size", value);
}

std::shared_ptr<Material> CustomImage::GetModifiedMaterial(std::shared_ptr<Material> material) {
    tempValue = 0;
    if (Graphic* g = Target(); g && g->canvasRenderer()) {
        g->canvasRenderer()->SetHasPopInstruction(false);
        g->canvasRenderer()->SetPopMaterialCount(0);
    }
    // A growth still running would keep writing "_Size" alongside the new one.
    if (tween) tween->Kill();
    tween = ValueTween::Start(
        sceneObject(), 0, endValue, duration, Ease::InCubic,
        [this](float v) {
            tempValue = v;
            SetSize(v);
        },
        [this] {
            if (tweenFinish) tweenFinish();
        });
    return material;
}

void CustomImage::OnEnable() {
    if (Graphic* g = Target()) {
        g->SetMaterialDirty();
        GetModifiedMaterial(g->material());
    }
}

void CustomImage::OnDisable() {
    // The growth has to end first, or its next step would overwrite the 0 set below.
    if (tween) tween->Kill();
    SetSize(0);
    if (Graphic* g = Target()) {
        if (g->canvasRenderer()) {
            g->canvasRenderer()->SetHasPopInstruction(false);
            g->canvasRenderer()->SetPopMaterialCount(0);
        }
        g->SetMaterialDirty();
    }
}

void BezierMove::Reset() {
    elapse = t = 0;
    SetEnabled(true);
}

void BezierMove::OnFrame() {
    float u = 1 - t;
    Vector3 p = from * (u * u) + center * (2 * t * u) + to * (t * t);
    if (isLocalPosition)
        transform()->SetLocalPosition(p);
    else
        transform()->SetPosition(p);
    // The exact comparison works because t is clamped to 1.0f. The position is written before time
    // advances, so the first frame sits on from and the last exactly on to. With smooth and a
    // duration of 0.5, t reaches 1 after 1 s.
    if (t == 1) {
        SetEnabled(false);
        return;
    }
    elapse += Time::deltaTime();
    t = elapse / duration;
    if (smooth) t /= 2;
    t = std::min(t, 1.0f);
}

void FadeInOut::OnFirstRun() {
    auto* renderer = sceneObject()->GetComponent<MeshRenderer>();
    if (!renderer || !renderer->material) {
        SetEnabled(false);
        return;
    }
    mat = renderer->material;
    StartFadeInOut();
}

void FadeInOut::StartFadeInOut() {
    sceneObject()->SetActive(true);
    if (mat) {
        Color c = mat->GetColor(shaderColorName);
        c.a = 0;
        mat->SetColor(shaderColorName, c);
    }
    curTime = 0;
    isEnabled = true;
}

void FadeInOut::StopFadeInOut() {
    isEnabled = false;
    curTime = 0;
    sceneObject()->SetActive(false);
}

void FadeInOut::OnFrame() {
    if (!isEnabled || !mat) return;
    curTime += Time::deltaTime();
    Color c = mat->GetColor(shaderColorName);
    // The elapsed time is added again on each frame, so the steps grow. At 0.02 s per frame and a
    // fadeSpeed of 100 they are 0.0002, 0.0004, 0.0006 and so on, reaching 0.18 after about 42
    // frames.
    c.a = std::min(maxAlpha, c.a + curTime / fadeSpeed);
    mat->SetColor(shaderColorName, c);
}

void PhoneShake::StartListenShake(float threshold) {
    StopListenShake();
    curCoroutine = StartRoutine(Listen(threshold));
}

void PhoneShake::StopListenShake() {
    if (curCoroutine) StopRoutine(curCoroutine);
    curCoroutine = {};
}

Routine PhoneShake::Listen(float threshold) {
    float previousX = 0;
    for (;;) {
        co_await NextFrame{};
        Vector3 a = Input::acceleration();
        if (OnShakeVec) OnShakeVec(a);
        if (a.x - previousX > threshold) {
            // Cleared before the handler runs, so the handler can start listening again without
            // stopping the routine it is called from.
            curCoroutine = {};
            if (OnShaked) OnShaked();
            co_return;
        }
        previousX = a.x;
    }
}

} // namespace halvor
