/*
 * Turns drags into a knob position and a direction label. The knob's position at the first run
 * becomes the rest point from which drags are measured. SetDir is the one place that stores a
 * label, lights the matching image and notifies listeners.
 */
#include "ui/JoyStick.h"

#include <cmath>
#include <numbers>

#include "engine/scene/SceneObject.h"
#include "engine/uikit/Image.h"
#include "engine/uikit/RectTransform.h"

namespace halvor {

using engine::Vector2;

void JoyStick::OnFirstRun() { InitHandlePos(); }

// Call only while the knob is at rest, or its displaced position becomes the new centre.
void JoyStick::InitHandlePos() {
    if (!handle) return;
    engine::Vector3 p = handle->position();
    originPosition = {p.x, p.y};
}

// The dead zone tests each axis: with a radius of 50, (40, 40) is inside although its length is
// about 57, while (50, 0) is outside.
std::string JoyStick::DirectionOf(Vector2 d) const {
    if (std::fabs(d.x) < invalidRadius && std::fabs(d.y) < invalidRadius) return {};
    double angle = std::atan2(d.y, d.x) * 180 / std::numbers::pi;
    if (angle < 0) angle += 360;
    // Sector upper bounds, each inclusive; "UR" wraps round 0 and is the widest.
    static const struct {
        double upTo;
        const char* label;
    } sectors[] = {{22, "UR"}, {66, "U"}, {110, "UL"}, {154, "L"}, {198, "DL"}, {242, "D"}, {286, "DR"}, {330, "R"}};
    for (const auto& s : sectors)
        if (angle <= s.upTo) return s.label;
    return "UR";
}

void JoyStick::OnDrag(engine::ui::PointerEventData& e) {
    if (!dragAble || !handle) return;
    const Vector2 d = e.position - originPosition;
    const float distance = d.Magnitude();
    // With Radius 170, a drag of (340, 0) is halved to (170, 0).
    const Vector2 knob = distance > Radius ? originPosition + d * (Radius / distance) : e.position;
    handle->SetPosition({knob.x, knob.y, handle->position().z});
    const std::string label = DirectionOf(d);
    if (label != lastDir) SetDir(label);
}

void JoyStick::OnEndDrag(engine::ui::PointerEventData&) { Recentre(); }

void JoyStick::Recentre() {
    if (handle) handle->SetPosition({originPosition.x, originPosition.y, handle->position().z});
    // Releasing inside the dead zone notifies nobody, as no label was set.
    if (!lastDir.empty()) SetDir({});
}

void JoyStick::SetActive(bool active) {
    dragAble = active;
    if (!active && isActiveAndEnabled()) Recentre();
}

void JoyStick::SetDir(const std::string& label) {
    lastDir = label;
    for (engine::ui::Image* image : dirImg)
        if (image) image->SetEnabled(!label.empty() && image->sceneObject()->name() == label);
    if (onDirChange) onDirChange(label);
}

} // namespace halvor
