// Markers of the map's collision and path data on the x-z plane, their outline drawings for the debug
// view, and the instantiation helper scripts use.
#pragma once
#include "engine/resources/Asset.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Math.h"

namespace halvor {

class GizmosUtils {
public:
    // The four edges of the rectangle centred on (xCenter, yCenter) of the x-z plane, at y = worldHeight.
    static void DrawRect(float xCenter, float yCenter, float width, float height, float worldHeight);
};

// A rectangle of the map: its corner (Xmin, Ymin) on the x-z plane follows the object.
class PhysicsObject : public engine::Behaviour {
public:
    float RectWidth = 0;
    float RectHeight = 0;
    bool Static = false;
    bool Obstacle = false;
    bool PathBlock = false;
    float Xmin() const;
    float Ymin() const;
    // Outlined in blue at height 0.
    void DrawGizmos() const;

protected:
    void OnDrawGizmos() override { DrawGizmos(); }
};

// The extent of a scene's area.
class PhysicsScene : public engine::Behaviour {
public:
    float RectWidth = 0;
    float RectHeight = 0;
    float Xmin() const;
    float Ymin() const;
    // Outlined in red at height 0.
    void DrawGizmos() const;

protected:
    void OnDrawGizmos() override { DrawGizmos(); }
};

class RectGizoms : public engine::Behaviour {
public:
    engine::Color DrawColor{0, 0, 0, 1};
    float Width = 1;
    float Height = 1;
    // Scales the object to (Width, Height, 0) and outlines the rectangle at its own height.
    void DrawGizmos();

protected:
    void OnDrawGizmos() override { DrawGizmos(); }
};

class SphereGizmos : public engine::Behaviour {
public:
    engine::Color DrawColor{0, 0, 0, 1};
    engine::Vector3 Center{}; // from the object's position
    float Radius = 1;
    void DrawGizmos() const;

protected:
    void OnDrawGizmos() override { DrawGizmos(); }
};

class GameObjCreater {
public:
    // A copy of an object template under the parent; nothing for an asset of another kind.
    static engine::SceneObject* CreateGameObjWithParent(const engine::AssetPtr& asset, engine::Transform* parent);
};

} // namespace halvor
