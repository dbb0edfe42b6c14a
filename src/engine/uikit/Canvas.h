// The root of a UI screen: lays its rectangle over the screen (scaled by a CanvasScaler when there is
// one), rebuilds the meshes of graphics that changed, and gathers what to draw in hierarchy order.
// The renderer draws a canvas again only when that list changed. World space of an overlay canvas is
// screen pixels, origin at the bottom-left.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Math.h"
#include "engine/resources/Sprite.h"

namespace engine::ui {

class CanvasRenderer;
class Graphic;

// One mesh placed on the screen: world = origin + axisX * x + axisY * y of the local vertex.
struct CanvasDrawItem {
    const CanvasRenderer* renderer = nullptr;
    std::uint64_t revision = 0;
    Vector3 origin, axisX, axisY;
    float alpha = 1;
    // Set under a RectMask2D: only this screen rectangle is drawn.
    bool clipped = false;
    Rect clip{};
    friend bool operator==(const CanvasDrawItem&, const CanvasDrawItem&) = default;
};

class Canvas : public Behaviour {
public:
    enum class RenderMode { ScreenSpaceOverlay };

    // Enabled root canvases, lowest sorting order first (drawn first, hit last).
    static std::vector<Canvas*> AllCanvases();

    // Lays out and rebuilds every canvas now, so rectangles read right after a change are current.
    static void ForceUpdateCanvases();

    int sortingOrder = 0;
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;

    float scaleFactor() const { return scaleFactor_; }
    // Layout, mesh rebuilds and the draw list; true when the list differs from the one before.
    bool Update();
    const std::vector<CanvasDrawItem>& drawItems() const { return items_; }
    // Graphics that take pointer hits, in drawing order, from the last update.
    const std::vector<Graphic*>& raycastGraphics() const { return raycastGraphics_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Layout();
    void Gather(class Transform* node, float alpha, bool raycasts, const Rect* clip, std::vector<CanvasDrawItem>& out);

    float scaleFactor_ = 1;
    std::vector<CanvasDrawItem> items_, next_;
    std::vector<Graphic*> raycastGraphics_;
};

// Scales a canvas for the screen: constant pixel size, or from a reference resolution matching
// width, height or a blend of both (the match factor: 0 width, 1 height).
class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{800, 600};
    float matchWidthOrHeight = 0;
    float scaleFactor = 1; // for constant pixel size

    float ScaleFor(float screenWidth, float screenHeight) const;
};

// Fades and blocks a subtree: its alpha multiplies every graphic below; without raycasts blocking,
// nothing below takes pointer hits.
class CanvasGroup : public Behaviour {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a; }
    bool interactable = true;
    bool blocksRaycasts = true;

private:
    float alpha_ = 1;
};

} // namespace engine::ui
