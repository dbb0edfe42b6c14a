/*
 * Keeps the renderer's original materials from creation and derives each variant name from those
 * originals, not from the set on show. Loads fill a shared copy of the slots, and the renderer
 * gets the whole copy in one assignment once the last load has arrived or been refused. A
 * generation number tells late arrivals from current ones.
 */
#include "render/MaterialsHelper.h"

#include "assets/IResourceMgr.h"
#include "engine/scene/Delegate.h"
#include "engine/scene/Log.h"
#include "engine/scene/SceneObject.h"

namespace halvor {
namespace {
const std::string Folder = "Materials/";
} // namespace

void MaterialsHelper::OnCreate() {
    m_renderer = sceneObject()->GetComponent<engine::MeshRenderer>();
    if (m_renderer) m_baseMats = m_renderer->sharedMaterials;
}

void MaterialsHelper::SetMaterials(const std::string& prefix) {
    UnLoadMaterials();
    const int generation = ++generation_;
    struct Pending {
        std::vector<std::shared_ptr<engine::Material>> slots;
        int waiting = 0;
    };
    // The callbacks share ownership of this record, so it outlives the call. Its slots start as
    // the base set, so one whose load fails keeps its base material.
    auto pending = std::make_shared<Pending>();
    pending->slots = m_baseMats;
    IResourceMgr* mgr = IResourceMgr::Current();
    std::vector<std::pair<std::size_t, std::string>> loads;
    for (std::size_t i = 0; i < m_baseMats.size(); ++i) {
        const std::string base = m_baseMats[i] ? m_baseMats[i]->name() : std::string();
        // With prefix "B", the base name "Arock" gives "Brock". The empty check is needed because
        // substr(1) throws on an empty string.
        const std::string variant = prefix + (base.empty() ? std::string() : base.substr(1));
        if (variant != base) loads.emplace_back(i, variant);
    }
    if (loads.empty() || !mgr) {
        if (m_renderer) m_renderer->sharedMaterials = m_baseMats;
        if (!loads.empty()) engine::Log::Error("MaterialsHelper: no resource manager");
        return;
    }
    // The full count is in place before the first request, so a callback that runs inside
    // LoadAsset cannot bring it to zero early.
    pending->waiting = static_cast<int>(loads.size());
    for (const auto& [slot, variant] : loads) {
        const std::size_t i = slot;
        const std::string path = Folder + variant;
        auto arrived = [this, pending, i, path, generation](engine::AssetPtr asset) {
            auto material = engine::AssetCast<engine::Material>(asset);
            if (generation != generation_) { // superseded: give it straight back
                if (IResourceMgr* m = IResourceMgr::Current()) m->UnloadAsset(path, 1);
                return;
            }
            if (material) {
                m_loadedMats.push_back(material->name());
                pending->slots[i] = material;
            }
            if (--pending->waiting == 0 && m_renderer) m_renderer->sharedMaterials = pending->slots;
        };
        // A refused load never arrives: count it as done so the other slots still swap.
        if (!mgr->LoadAsset(path, IResourceMgr::ObjectCallback(arrived))) {
            engine::Log::Error("MaterialsHelper: cannot load " + path);
            if (--pending->waiting == 0 && m_renderer) m_renderer->sharedMaterials = pending->slots;
        }
    }
}

void MaterialsHelper::UnLoadMaterials() {
    if (IResourceMgr* mgr = IResourceMgr::Current())
        for (const std::string& name : m_loadedMats) mgr->UnloadAsset(Folder + name, 1);
    m_loadedMats.clear();
}

} // namespace halvor
