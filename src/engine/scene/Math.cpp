#include "engine/scene/Math.h"

namespace engine {

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    constexpr float toRad = 3.14159265358979f / 180.0f;
    auto axis = [](float ax, float ay, float az, float deg) {
        float h = deg * toRad * 0.5f, s = std::sin(h);
        return Quaternion{ax * s, ay * s, az * s, std::cos(h)};
    };
    return axis(0, 1, 0, yDeg) * axis(1, 0, 0, xDeg) * axis(0, 0, 1, zDeg);
}

Vector3 operator*(Quaternion q, Vector3 v) {
    // v' = v + 2w(u x v) + 2 u x (u x v), u the vector part of q
    Vector3 u{q.x, q.y, q.z};
    auto cross = [](Vector3 a, Vector3 b) {
        return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    Vector3 t = cross(u, v) * 2.0f;
    return v + t * q.w + cross(u, t);
}

} // namespace engine
