// The placement of a UI object: a rectangle anchored to its parent's rectangle. Anchors (0..1 of the
// parent rectangle), a pivot (0..1 of its own), the anchored position (pivot relative to the anchors'
// reference point) and the size delta (size beyond the anchors' span). The local position of the
// transform follows: changing a rectangle keeps the anchored positions of everything below it.
#pragma once
#include <array>
#include <string>

#include "engine/resources/Sprite.h"
#include "engine/scene/Transform.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {

class RectTransform : public Transform {
public:
    // The object's rectangle, making its transform one when it is not yet (its local position
    // becoming the anchored position).
    static RectTransform* Of(SceneObject* object);
    // The rectangle of the object at a path below `root` (as templates name them); none for an empty
    // or unknown path.
    static RectTransform* AtPath(const Transform& root, const std::string& path);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);

    // The rectangle in local space, relative to the pivot.
    Rect rect() const;
    Vector2 size() const {
        Rect r = rect();
        return {r.width, r.height};
    }
    // Sets the size along one axis (0: x, 1: y) whatever the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // True when a world point, projected onto the rectangle's plane, lies inside it.
    bool ContainsWorldPoint(Vector3 world) const;

private:
    Rect ParentRect() const;
    Vector2 ReferencePoint() const;
    template <class F> void ChangeKeepingPositions(F&& change);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
};

} // namespace engine::ui
