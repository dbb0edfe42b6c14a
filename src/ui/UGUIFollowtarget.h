// Keeps a UI object over a moving scene object (a name plate over a character): each frame the
// target's position is projected to the screen and, with a canvas rectangle, back onto its plane.
#pragma once
#include "engine/scene/Behaviour.h"

namespace engine {
class Camera;
class Transform;
namespace ui {
class RectTransform;
}
} // namespace engine

namespace halvor {

class UGUIFollowtarget : public engine::Behaviour {
public:
    engine::Transform* Target = nullptr;

    void SetTarget(engine::Transform* target) {
        Target = target;
        _targetTransform = target;
    }
    void SetCam(engine::Camera* cam) { _mainCam = cam; }
    void SetCanvasTrans(engine::ui::RectTransform* canvasTrans) { _cavasTrans = canvasTrans; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    engine::Camera* _mainCam = nullptr;
    engine::Transform* _targetTransform = nullptr;
    engine::ui::RectTransform* _cavasTrans = nullptr;
};

} // namespace halvor
