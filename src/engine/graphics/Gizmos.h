// Outline drawings of the editor-like debug view: lines in world space with a colour, collected during a
// frame and drawn over each camera's picture when the debug view is on (off by default). The list
// starts empty every frame, so whatever should stay on screen is drawn again each frame; behaviours get
// their gizmo pass for that while the view is on. Wire spheres are three circles, one about each axis.
#pragma once
#include <vector>

#include "engine/scene/Math.h"

namespace engine {

struct GizmoLine {
    Vector3 from, to;
    Color color;
};

class Gizmos {
public:
    static Color color;
    static bool debugView;
    static void DrawLine(Vector3 from, Vector3 to);
    static void DrawWireSphere(Vector3 center, float radius);
    static const std::vector<GizmoLine>& lines();
    static void Clear();
    static constexpr int CircleSegments = 24;
};

} // namespace engine
