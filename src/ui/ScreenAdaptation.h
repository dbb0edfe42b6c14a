// Components that fit UI screens authored for a reference resolution to the device's screen, and
// two authoring aids. Each acts once: on creation, or in the first frame its flag is set.
#pragma once
#include <memory>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Math.h"

namespace engine::ui {
class Font;
class RectTransform;
} // namespace engine::ui

namespace halvor {

// On a canvas with a scaler: match width (0) on screens narrower than the reference, height (1)
// otherwise.
class DynamicCanvasScaler : public engine::Behaviour {
protected:
    void OnCreate() override;
};

// Scales its rectangle's size by the screen size over StandardSize, per axis.
class ScaleWithScreen : public engine::Behaviour {
public:
    engine::Vector2 StandardSize{1920, 1080};

protected:
    void OnCreate() override;
};

// Scales its rectangle so its width becomes 1080, keeping the aspect ratio.
class VillageImageScale : public engine::Behaviour {
protected:
    void OnCreate() override;
};

// Authoring aid: once Start is set, logs and scales by Factor the size of its rectangle and of
// every active rectangle below.
class UguiScaler : public engine::Behaviour {
public:
    engine::Vector2 Factor{1, 1};
    bool Start = false;

protected:
    void OnFrame() override;
};

// Authoring aid: once Set is set, gives every active text below ReplaceFont and Style.
class FontSetHelper : public engine::Behaviour {
public:
    std::shared_ptr<engine::ui::Font> ReplaceFont;
    int Style = 0;
    bool Set = false;

protected:
    void OnFrame() override;
};

class RectTransformUtils {
public:
    // The size of the rectangle's local rect; (0, 0) for none.
    static engine::Vector2 GetRealSize(const engine::ui::RectTransform* rectangle);
};

} // namespace halvor
