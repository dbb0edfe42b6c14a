/*
 * Keeps a ring of ghostCount pre-built slots, each holding one ghost object per skinned mesh plus
 * optional weapon copies, and reuses them instead of creating objects per afterimage. InitGhost
 * builds the slots and has to run before ghosts can appear. CreateGhost bakes the pose into the
 * next slot and Strike starts its clock; GhostItem then fades the material and raises isEnd, and
 * GhostShadow::OnFrame hides the finished slot. Ghosts come from ShowGhostItem on demand, or from
 * OnFrame while enabled and moving.
 */
#include "render/GhostShadow.h"

#include <stdexcept>

#include "engine/scene/ComponentsInChildren.h"
#include "engine/resources/Mesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

namespace halvor {
namespace {

using engine::Material;
using engine::SceneObject;

// The source's properties onto the ghost's own material, which is made once per ghost and reused by
// every strike: a fresh copy per strike would pile up for as long as the character lives.
void CopyProperties(Material& to, const Material& from) {
    // Properties the source lacks keep their earlier value on the ghost, since nothing is cleared
    // first.
    for (auto& [k, v] : from.floats()) to.SetFloat(k, v);
    for (auto& [k, v] : from.ints()) to.SetInt(k, v);
    for (auto& [k, v] : from.colors()) to.SetColor(k, v);
    for (auto& [k, v] : from.vectors()) to.SetVector(k, v);
    for (auto& [k, v] : from.textures()) to.SetTexture(k, v);
}

const Material* FirstMaterial(const engine::Renderer& r) {
    return r.sharedMaterials.empty() ? nullptr : r.sharedMaterials.front().get();
}

// A part MakeGhostObject gives every ghost object; nothing else adds or removes them, so a missing one
// is a broken invariant, not a case to handle.
template <class T> T& PartOf(SceneObject* ghost) {
    auto* part = ghost->GetComponent<T>();
    if (!part) throw std::logic_error("GhostShadow: a ghost object lost a part it was made with");
    return *part;
}

} // namespace

// Maps the share of duration left, 1 down to 0, onto 255 down to 120, over 255. With startA 1,
// duration 2 and delay 0.2, fading begins at (0.9 * 135 + 120) / 255, about 0.95, passes 0.74 at
// half the duration and nears 0.47 at the end. A duration of 0 or less cannot be divided by
// sensibly, so startA is returned.
float GhostItem::AlphaAt(double now) const {
    if (duration <= 0) return startA;
    return startA * static_cast<float>(((deleteTime - now) / duration * 135 + 120) / 255);
}

void GhostItem::OnFrame() {
    const double now = engine::Time::time();
    // Until then the colour set by Strike stands.
    if (now < delayTime) return;
    if (now >= deleteTime) {
        // Just a flag: hiding is left to GhostShadow::OnFrame, which retires the slot as a whole.
        isEnd = true;
        return;
    }
    if (!meshRenderer || !meshRenderer->material) return;
    engine::Color c = meshRenderer->material->GetColor("_GhostColor");
    c.a = AlphaAt(now);
    meshRenderer->material->SetColor("_GhostColor", c);
}

SceneObject* GhostShadow::MakeGhostObject(const std::string& name, const Material* source) {
    SceneObject* o = SceneObject::Create(name);
    o->SetLayer(sceneObject()->layer());
    auto* item = o->AddComponent<GhostItem>();
    // Each ghost object gets its own mesh because CreateGhost and CopyWeapon overwrite the
    // contents in place; a shared one would change other ghosts too.
    o->AddComponent<engine::MeshFilter>()->sharedMesh = std::make_shared<engine::Mesh>();
    auto* renderer = o->AddComponent<engine::MeshRenderer>();
    renderer->material = std::make_shared<Material>(name, ghostShader);
    if (source) CopyProperties(*renderer->material, *source);
    renderer->material->SetShader(ghostShader);
    // Comes after the copy, so a "_Pow" in the source material does not win.
    renderer->material->SetFloat("_Pow", pow);
    item->meshRenderer = renderer;
    o->SetActive(false);
    return o;
}

SceneObject* GhostShadow::CopyWeapon(engine::Transform* weapon, SceneObject* under) {
    auto source = engine::ComponentsInChildren<engine::MeshRenderer>(weapon->sceneObject(), true);
    if (source.empty()) return nullptr;
    // The first mesh renderer stands for the whole weapon. Its mesh is copied once, at set-up,
    // unlike the skinned parts, which are baked anew for each afterimage.
    SceneObject* copy = MakeGhostObject(weapon->sceneObject()->name() + "_ghost", source.front()->material.get());
    if (auto* filter = source.front()->sceneObject()->GetComponent<engine::MeshFilter>(); filter && filter->sharedMesh)
        *PartOf<engine::MeshFilter>(copy).sharedMesh = *filter->sharedMesh;
    copy->transform()->SetParent(under->transform());
    return copy;
}

void GhostShadow::InitGhost(engine::Transform* weapon, engine::Transform* brokenWeapon) {
    moveTrans = transform()->Find("Model/Bip001");
    // Set before the slots are built, as MakeGhostObject reads it.
    ghostShader = GhostShaderName;
    meshRender = engine::ComponentsInChildren<engine::SkinnedMeshRenderer>(sceneObject(), true);
    if (meshRender.empty()) return;
    ghostObjs.assign(ghostCount, {});
    weapobObjs.assign(ghostCount, nullptr);
    brokenWeaponObjs.assign(ghostCount, nullptr);
    for (int slot = 0; slot < ghostCount; ++slot) {
        // Ghost i of a slot belongs to meshRender[i]; CreateGhost depends on this pairing.
        for (auto* skinned : meshRender)
            ghostObjs[slot].push_back(
                MakeGhostObject(skinned->sceneObject()->name() + "_ghost", FirstMaterial(*skinned)));
        if (weapon) weapobObjs[slot] = CopyWeapon(weapon, ghostObjs[slot][0]);
        if (brokenWeapon) brokenWeaponObjs[slot] = CopyWeapon(brokenWeapon, ghostObjs[slot][0]);
    }
    // Slot 0 answers for all, since each slot was given the same weapon.
    hasWeapon = weapobObjs[0] != nullptr;
    hasBrokenWeapon = brokenWeaponObjs[0] != nullptr;
}

void GhostShadow::SetEnable(bool on) {
    // With the last positions back at the origin, a character at least intervalDis away from it
    // counts as moved in the next enabled frame.
    lastPosObj = {};
    lastPosMove = {};
    enable = on;
}

void GhostShadow::ShowGhostItem(float d, float wait, bool isWeaponBroken, engine::Transform* weapon) {
    duration = d;
    delay = wait;
    isBroken = isWeaponBroken;
    weaponTran = weapon;
    CreateGhost();
}

void GhostShadow::Strike(SceneObject* ghost, double now) {
    ghost->SetActive(true);
    GhostItem& item = PartOf<GhostItem>(ghost);
    item.isEnd = false;
    item.startA = color.a;
    item.duration = duration;
    item.delayTime = now + delay;
    // The delay is part of the duration: struck at 10 with delay 0.2 and duration 2, a ghost holds
    // until 10.2 and ends at 12, not 12.2.
    item.deleteTime = now + duration;
    item.meshRenderer->material->SetColor("_GhostColor", color);
    item.meshRenderer->material->SetFloat("_Pow", pow);
}

void GhostShadow::CreateGhost() {
    if (ghostObjs.empty()) return; // set-up has not run, or found no skinned mesh
    isAllEnd = false;
    // Slots go round, 9 being followed by 0. A slot that is still fading is taken over and
    // restarted, so at most ghostCount afterimages exist at once.
    curGhostIdx = (curGhostIdx + 1) % ghostCount;
    const double now = engine::Time::time();
    for (std::size_t i = 0; i < meshRender.size(); ++i) {
        SceneObject* ghost = ghostObjs[curGhostIdx][i];
        engine::SkinnedMeshRenderer* skinned = meshRender[i];
        skinned->BakeMesh(*PartOf<engine::MeshFilter>(ghost).sharedMesh);
        // The character's current look first; the strike then sets the ghost's own colour and power.
        if (const Material* current = FirstMaterial(*skinned)) {
            Material& m = *PartOf<GhostItem>(ghost).meshRenderer->material;
            CopyProperties(m, *current);
            m.SetShader(ghostShader);
        }
        Strike(ghost, now);
        engine::Transform* from = skinned->transform();
        ghost->transform()->SetLocalScale(from->localScale());
        ghost->transform()->SetRotation(from->rotation());
        ghost->transform()->SetPosition(from->position());
    }
    if (!hasWeapon || !weaponTran) return;
    SceneObject* copy = weapobObjs[curGhostIdx];
    if (isBroken && hasBrokenWeapon) {
        // The slot may still show the intact copy from an earlier strike.
        copy->SetActive(false);
        copy = brokenWeaponObjs[curGhostIdx];
    }
    Strike(copy, now);
    // Placed after the loop because the copy is a child of the slot's first ghost; moving that
    // ghost afterwards would carry the copy along.
    copy->transform()->SetPosition(weaponTran->position());
    copy->transform()->SetLocalScale(weaponTran->localScale());
    copy->transform()->SetRotation(weaponTran->rotation());
}

void GhostShadow::OnFrame() {
    if (!isAllEnd) {
        // Assumed until a live slot proves otherwise. Once it holds, the scan is skipped until
        // CreateGhost clears it.
        isAllEnd = true;
        for (int slot = 0; slot < static_cast<int>(ghostObjs.size()); ++slot) {
            SceneObject* first = ghostObjs[slot][0];
            if (!first->activeSelf()) continue; // a slot not in use shows nothing
            // The first ghost speaks for its slot because CreateGhost strikes all of the slot's
            // parts with one time and duration.
            if (!PartOf<GhostItem>(first).isEnd) {
                isAllEnd = false;
                continue;
            }
            for (SceneObject* ghost : ghostObjs[slot]) {
                PartOf<GhostItem>(ghost).isEnd = false;
                ghost->SetActive(false);
            }
            if (weapobObjs[slot]) weapobObjs[slot]->SetActive(false);
            if (brokenWeaponObjs[slot]) brokenWeaponObjs[slot]->SetActive(false);
        }
    }
    if (!enable) return;
    const engine::Vector3 at = transform()->position();
    const bool still = engine::Vector3::Distance(at, lastPosObj) < intervalDis;
    // Movement of either the object or moveTrans is enough: with intervalDis 0.2, an object shift
    // of 0.05 and a moveTrans shift of 0.3 let the frame go on.
    if (still && moveTrans && engine::Vector3::Distance(moveTrans->position(), lastPosMove) < intervalDis) return;
    lastPosObj = at;
    if (moveTrans) lastPosMove = moveTrans->position();
    const double now = engine::Time::time();
    // Caps the rate: at interval 0.05, ghosts made here are at least 0.05 s apart however fast the
    // character moves. ShowGhostItem does not touch lastTime, so its ghosts do not delay these.
    if (now - lastTime >= interval) {
        lastTime = now;
        CreateGhost();
    }
}

void GhostShadow::OnDestroy() {
    // The ghosts are not made children of the character, so they are destroyed explicitly; weapon
    // copies hang below their slot's first ghost.
    for (auto& slot : ghostObjs)
        for (SceneObject* ghost : slot) SceneObject::Destroy(ghost);
    ghostObjs.clear();
}

} // namespace halvor
