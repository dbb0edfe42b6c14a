// A camera of the scene: looks along its transform's forward axis (+z), orthographic or with a
// perspective, and converts between world points and screen points (pixels from the bottom-left,
// z the distance in front of the camera). Cameras draw the world's
// renderers of the layers in their culling mask, over their background colour, into the screen or a target. The first enabled camera tagged main is the main camera.
#pragma once
#include <memory>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/EnabledList.h"
#include "engine/scene/Math.h"

namespace engine {

class RenderTexture;

class Camera : public EnabledList<Camera, Behaviour> {
public:
    static Camera* main();

    bool isMain = true;
    bool orthographic = true;
    float orthographicSize = 5; // half the view height in world units
    float fieldOfView = 60;     // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    int depth = 0;        // cameras draw in rising depth order
    int cullingMask = -1; // bit n set: objects of layer n are drawn
    // Drawn into this target instead of the screen; its size sets the aspect.
    std::shared_ptr<RenderTexture> targetTexture;

    // Enabled cameras in depth order (stable for equal depths).
    static std::vector<Camera*> allCameras();
    // Draws this camera once now into its target (the screen's frame without one); needs a renderer.
    void Render();

    float aspect() const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
};

} // namespace engine
