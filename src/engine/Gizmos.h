// Outline drawings of the editor-like debug view: lines in world space with a colour, collected until
// the view takes them. Wire spheres are three circles, one about each axis.
#pragma once
#include <vector>

#include "engine/Math.h"

namespace engine {

struct GizmoLine {
    Vector3 from, to;
    Color color;
};

class Gizmos {
public:
    static Color color;
    static void DrawLine(Vector3 from, Vector3 to);
    static void DrawWireSphere(Vector3 center, float radius);
    static const std::vector<GizmoLine>& lines();
    static void Clear();
    static constexpr int CircleSegments = 24;
};

} // namespace engine
