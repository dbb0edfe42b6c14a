// Small animation and input helpers that screens and effects carry: a sprite-frame animator for UI
// images, an alpha tween for UI graphics, a vertical two-colour text gradient, an image whose material
// "_Size" grows when shown, a quadratic Bézier mover, a material fade-in and a phone-shake detector.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/resources/Material.h"
#include "engine/scene/Math.h"
#include "engine/resources/Sprite.h"
#include "engine/uikit/Graphic.h"
#include "engine/uikit/Tween.h"
#include "engine/uikit/UIVertex.h"

namespace engine {
class ValueTween;
}

namespace halvor {

// Steps the image's override sprite through spriteFrames, at most one frame per rendered frame. A
// non-looping animation stops on its first frame again.
class ImageAnimation : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<engine::Sprite>> spriteFrames;
    float frameInterval = 0.1f;
    bool loop = true;
    int idx = -1;
    float deltaTime = 0;
    bool ready = false;

protected:
    void OnFirstRun() override { ready = !spriteFrames.empty(); }
    void OnFrame() override;
};

// Tweens the alpha of the first UI graphic on or below its object (and of every graphic below it
// with IncludeChildren), keeping their colours.
class TweenAlphaUGUI : public engine::ui::UITweener {
public:
    float from = 1;
    float to = 1;
    bool IncludeChildren = false;

    float value();
    void SetValue(float alpha);
    // Starts (or reuses) the tween on the object from its current alpha; a duration of 0 or less
    // applies the end at once.
    static TweenAlphaUGUI* Begin(engine::SceneObject* object, float duration, float alpha, float delay = 0);
    void SetStartToCurrentValue() { from = value(); }
    void SetEndToCurrentValue() { to = value(); }

protected:
    void OnUpdate(float factor, bool) override { SetValue(from + (to - from) * factor); }

private:
    void Cache();
    bool mCached = false;
    engine::ui::Graphic* uguiElement = nullptr;
    std::vector<engine::ui::Graphic*> childrenGraphicElements;
};

// Colours each glyph of a text top, top, bottom, bottom, bottom, top over its six vertices.
class TextGradientColor : public engine::ui::BaseMeshEffect {
public:
    engine::ui::Color32 topColor{255, 255, 255, 255};
    engine::ui::Color32 bottomColor{0, 0, 0, 255};
    void ModifyMesh(engine::ui::VertexHelper& vh) override;
};

// Grows the "_Size" of the image's material from 0 to endValue (cubic ease-in) whenever the material is
// rebuilt, and runs tweenFinish at the end; shrinks it to 0 when disabled.
class CustomImage : public engine::Behaviour {
public:
    float endValue = 20;
    float duration = 0.5f;
    std::function<void()> tweenFinish;
    float tempValue = 0;

    // The graphic's material hook: restarts the growth, returns the material unchanged.
    std::shared_ptr<engine::Material> GetModifiedMaterial(std::shared_ptr<engine::Material> material);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::ui::Graphic* Target();
    void SetSize(float value);
    engine::ValueTween* tween = nullptr;
    engine::ui::Graphic* graphic = nullptr;
};

// Moves its object along the quadratic Bézier from, center, to; with smooth it takes twice duration.
class BezierMove : public engine::Behaviour {
public:
    engine::Vector3 from{}, center{}, to{};
    float duration = 0.5f;
    bool smooth = true;
    bool isLocalPosition = true;
    float elapse = 0;
    float t = 0;
    void Reset();

protected:
    void OnFrame() override;
};

// Fades a mesh renderer's material colour in, faster as time goes on, up to maxAlpha.
class FadeInOut : public engine::Behaviour {
public:
    float fadeSpeed = 100;
    std::string shaderColorName = "_TintColor";
    float maxAlpha = 0.18f;
    bool isEnabled = false;
    float curTime = 0;
    void StartFadeInOut();
    void StopFadeInOut();

protected:
    void OnFirstRun() override;
    void OnFrame() override;

private:
    std::shared_ptr<engine::Material> mat;
};

// Watches the device acceleration each frame and calls OnShaked once when its x rises by more than the
// threshold between two frames.
class PhoneShake : public engine::Behaviour {
public:
    std::function<void()> OnShaked;
    std::function<void(engine::Vector3)> OnShakeVec;
    void StartListenShake(float threshold);
    void StopListenShake();
    bool listening() const { return static_cast<bool>(curCoroutine); }

private:
    engine::Routine Listen(float threshold);
    engine::RoutineHandle curCoroutine;
};

} // namespace halvor
