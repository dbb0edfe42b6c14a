// A camera of the scene: looks along its transform's forward axis (+z), orthographic or with a
// perspective, and converts between world points and screen points (pixels from the bottom-left,
// z the distance in front of the camera). The first enabled camera tagged main is the main camera.
#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace engine {

class Camera : public Behaviour {
public:
    static Camera* main();

    bool isMain = true;
    bool orthographic = true;
    float orthographicSize = 5;  // half the view height in world units
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    int depth = 0;

    float aspect() const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
