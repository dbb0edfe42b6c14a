/*
 * Places the UI object at its target's projected screen position each frame, using a target and
 * camera taken on creation or set later.
 */
#include "ui/UGUIFollowtarget.h"

#include "engine/graphics/Camera.h"
#include "engine/uikit/RectTransform.h"
#include "engine/uikit/RectTransformUtility.h"

namespace halvor {

void UGUIFollowtarget::OnCreate() {
    _mainCam = engine::Camera::main();
    _targetTransform = Target;
}

void UGUIFollowtarget::OnFrame() {
    if (!_targetTransform || !_mainCam) return;
    engine::Vector3 screen = _mainCam->WorldToScreenPoint(_targetTransform->position());
    if (_cavasTrans) {
        auto world = engine::ui::RectTransformUtility::ScreenPointToWorldPointInRectangle(
            *_cavasTrans, {screen.x, screen.y}, _mainCam);
        // Without a point on the rectangle's plane, the object keeps its last position.
        if (world) transform()->SetPosition(*world);
    } else {
        transform()->SetPosition({screen.x, screen.y, 0});
    }
}

} // namespace halvor
