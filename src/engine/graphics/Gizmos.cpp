/*
 * Lines gather in one list shared by the whole program until Clear empties it; spheres are broken
 * up into lines and take the same path.
 */
#include "engine/graphics/Gizmos.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {
std::vector<GizmoLine>& Lines() {
    static std::vector<GizmoLine> lines;
    return lines;
}
} // namespace

Color Gizmos::color{1, 1, 1, 1};
bool Gizmos::debugView = false;

// The current colour is copied into the line, so changing it later affects only lines drawn
// afterwards.
void Gizmos::DrawLine(Vector3 from, Vector3 to) { Lines().push_back({from, to, color}); }

void Gizmos::DrawWireSphere(Vector3 c, float r) {
    const float step = 2 * std::numbers::pi_v<float> / CircleSegments;
    for (int i = 0; i < CircleSegments; ++i) {
        // Each segment spans 15 degrees, and the last ends at the full turn to close the circle; a
        // sphere adds 72 lines.
        const float a = step * i, b = step * (i + 1);
        const float ca = std::cos(a) * r, sa = std::sin(a) * r, cb = std::cos(b) * r, sb = std::sin(b) * r;
        DrawLine(c + Vector3{ca, sa, 0}, c + Vector3{cb, sb, 0});
        DrawLine(c + Vector3{ca, 0, sa}, c + Vector3{cb, 0, sb});
        DrawLine(c + Vector3{0, ca, sa}, c + Vector3{0, cb, sb});
    }
}

const std::vector<GizmoLine>& Gizmos::lines() { return Lines(); }
void Gizmos::Clear() { Lines().clear(); }

} // namespace engine
