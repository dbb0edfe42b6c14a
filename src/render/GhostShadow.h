// Afterimages of a skinned character: frozen copies of its current pose (and of its weapon) drawn with
// the ghost shader, left behind while it moves or on demand, each fading out over its duration.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/SkinnedMeshRenderer.h"

namespace halvor {

// Fades one ghost: full strength until delayTime, then alpha falls towards 120/255 of startA at
// deleteTime, where it ends.
class GhostItem : public engine::Behaviour {
public:
    float duration = 0;
    double delayTime = 0;
    double deleteTime = 0;
    engine::MeshRenderer* meshRenderer = nullptr;
    bool isEnd = false;
    float startA = 1;

    // The strength at `now` between the delay and the end.
    float AlphaAt(double now) const;

protected:
    void OnFrame() override;
};

class GhostShadow : public engine::Behaviour {
public:
    static constexpr int ghostCount = 10;
    inline static const std::string GhostShaderName = "Custom/Ghost";

    float duration = 2;
    float delay = 0.2f;
    float interval = 0.05f;
    float intervalDis = 0.2f;
    engine::Color color{0, 0, 1, 1};
    float pow = 1.3f;
    std::vector<engine::SkinnedMeshRenderer*> meshRender;
    std::string ghostShader;
    double lastTime = 0;
    engine::Vector3 lastPosObj{};
    engine::Transform* moveTrans = nullptr;
    engine::Vector3 lastPosMove{};
    std::vector<std::vector<engine::SceneObject*>> ghostObjs;
    std::vector<engine::SceneObject*> weapobObjs, brokenWeaponObjs;
    bool enable = false;
    bool isAllEnd = false;
    bool hasWeapon = false, hasBrokenWeapon = false;
    bool isBroken = false;
    engine::Transform* weaponTran = nullptr;
    int curGhostIdx = 0;

    void InitGhost(engine::Transform* weapon, engine::Transform* brokenWeapon);
    void SetEnable(bool on);
    // Keeps the four values for later automatic ghosts and leaves one ghost now (none before InitGhost).
    void ShowGhostItem(float duration, float delay, bool isWeaponBroken, engine::Transform* weapon);

protected:
    void OnFrame() override;
    void OnDestroy() override;

private:
    void CreateGhost();
    engine::SceneObject* MakeGhostObject(const std::string& name, const engine::Material* source);
    engine::SceneObject* CopyWeapon(engine::Transform* weapon, engine::SceneObject* under);
    void Strike(engine::SceneObject* ghost, double now);
};

} // namespace halvor
